// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krombix {

// Texts inside the program are code page 437; the file system and terminals speak Unicode.

// The Unicode form of the glyph that the screen shows for a code (control codes have glyphs too).
char32_t cp437Glyph(std::uint8_t code);
// The same as UTF-8, a blank for code 0: what a terminal draws for a screen cell.
std::string glyphToUtf8(std::uint8_t code);

// Character meaning: codes below 32 stay control characters; 127 is its glyph, as typed and as a
// file name holds it.
char32_t cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> unicodeToCp437(char32_t c);
// A typed character: one that code page 437 lacks becomes '?', which no file name may hold,
// so that it can never name another file by being left out.
std::uint8_t toCp437OrQuestionMark(char32_t c);

// File names: a typed name becomes the UTF-8 name that the shell shows, and back.
std::string cp437ToUtf8(std::string_view text);
// Gives nothing for text that is not UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> utf8ToCp437(std::string_view text);

}  // namespace krombix
