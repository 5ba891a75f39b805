// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/utf8.h"

namespace krombix {
namespace {

TEST(Cp437, ATypedCharacterThatCodePage437LacksIsAQuestionMark) {
    struct Case {
        char32_t typed;
        std::uint8_t code;
    };
    const std::vector<Case> cases = {
        {U'a', 'a'},      {U'?', '?'},
        {U'\u00e9', 130}, {U'\u2592', 177},
        {U'\u00a0', 255}, {U'\u03c0', 227},
        {U'\u2302', 127}, {U'\u20ac', '?'},
        {U'\u65e5', '?'}, {U'\U0001F600', '?'},
        {U'\u263a', '?'},  // the glyph of code 1, which stands for no typed character
        {U'\ufffd', '?'}, {char32_t{0x110000}, '?'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toCp437OrQuestionMark(c.typed), c.code) << std::hex << std::uint32_t{c.typed};
    }
}

TEST(Utf8, TakesOneCharacterOrMarksBytesThatAreNoUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t length;
        std::optional<char32_t> codePoint;
    };
    const std::vector<Case> cases = {
        {"ASCII", "ab", 1, U'a'},
        {"two bytes", "\xc3\xa9x", 2, U'\u00e9'},
        {"three bytes", "\xe2\x82\xac", 3, U'\u20ac'},
        {"four bytes", "\xf0\x9f\x98\x80", 4, U'\U0001F600'},
        {"lone continuation byte", "\x80x", 1, std::nullopt},
        {"lead byte of no sequence", "\xff", 1, std::nullopt},
        {"overlong slash", "\xc0\xaf", 1, std::nullopt},
        {"overlong three bytes", "\xe0\x80\xaf", 1, std::nullopt},
        {"surrogate", "\xed\xa0\x80", 1, std::nullopt},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 1, std::nullopt},
        {"cut short by a letter", "\xe2\x82x", 2, std::nullopt},
        {"cut short by the end: more may come", "\xe2\x82", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Utf8Character character = takeUtf8Character(c.bytes);
        EXPECT_EQ(character.length, c.length);
        EXPECT_EQ(character.codePoint, c.codePoint);
    }
}

TEST(Cp437, TextsReadAsCodePage437OnlyWhenEveryCharacterHasACode) {
    EXPECT_EQ(utf8ToCp437("caf\xc3\xa9"), std::optional<std::string>("caf\x82"));
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8("\x7f\x82\xb1\xff")),
              std::optional<std::string>("\x7f\x82\xb1\xff"));
    EXPECT_EQ(utf8ToCp437("ab\xe2\x82\xac"), std::nullopt);
    EXPECT_EQ(utf8ToCp437("ab\xc3"), std::nullopt);
    EXPECT_EQ(utf8ToCp437("\xc0\xaf"), std::nullopt);
}

}  // namespace
}  // namespace krombix
