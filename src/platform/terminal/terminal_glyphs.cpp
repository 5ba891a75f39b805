// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_glyphs.h"

#include <array>
#include <cstring>
#include <string>

#include "services/cp437.h"

namespace krombix {

namespace {

// Gives the UTF-8 for a code page 437 cell from a table built on first use, and tells which glyphs
// count as surely one column wide. A glyph that is empty, holds a control byte or is longer than
// three bytes becomes a space while the table is built, so a lookup needs no checks.
bool holdsControlByte(const std::string& bytes) {
    for (char ch : bytes) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // bytes.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// A glyph's UTF-8 is at most three bytes.
struct GlyphBytes {
    std::array<char, 4> bytes{};
    std::size_t length = 0;
};

// Worked out once, so that drawing a cell costs no allocation.
std::array<GlyphBytes, 256> cellGlyphTable() {
    std::array<GlyphBytes, 256> table;
    for (int code = 0; code < 256; ++code) {
        const std::string utf8 = glyphToUtf8(static_cast<std::uint8_t>(code));
        const bool drawable = !utf8.empty() && !holdsControlByte(utf8) && utf8.size() <= 3;
        const std::string_view glyph = drawable ? std::string_view(utf8) : " ";
        GlyphBytes& entry = table[static_cast<std::size_t>(code)];
        std::memcpy(entry.bytes.data(), glyph.data(), glyph.size());
        entry.length = glyph.size();
    }
    return table;
}

}  // namespace

std::string_view cellGlyphUtf8(std::uint8_t code) {
    // The returned views point into this table, so it must outlive them and stay unchanged.
    static const std::array<GlyphBytes, 256> table = cellGlyphTable();
    const GlyphBytes& entry = table[code];
    return {entry.bytes.data(), entry.length};
}

bool glyphIsSurelyNarrow(std::uint8_t code) {
    const char32_t glyph = cp437Glyph(code);
    const bool latin = glyph < 0x0370;
    const bool boxOrBlock = glyph >= 0x2500 && glyph <= 0x259F;
    return latin || boxOrBlock;
}

}  // namespace krombix
