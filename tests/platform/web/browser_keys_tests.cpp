// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace krombix {
namespace {

struct KeyCase {
    const char* name;
    const char* key;
    const char* code;
    unsigned modifiers;
    std::optional<Key> expected;
};

// The case's name names the test.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class BrowserKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeyTest, GivesThePcKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyForBrowserKey(c.key, c.code, c.modifiers), c.expected) << c.name;
}

constexpr unsigned kNone = 0;
constexpr unsigned kShift = modifier::kShift;
constexpr unsigned kCtrl = modifier::kCtrl;
constexpr unsigned kAlt = modifier::kAlt;

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserKeyTest,
    ::testing::Values(
        KeyCase{"Up", "ArrowUp", "ArrowUp", kNone, extendedKey(72)},
        KeyCase{"Down", "ArrowDown", "ArrowDown", kNone, extendedKey(80)},
        KeyCase{"Left", "ArrowLeft", "ArrowLeft", kNone, extendedKey(75)},
        KeyCase{"Right", "ArrowRight", "ArrowRight", kNone, extendedKey(77)},
        KeyCase{"Home", "Home", "Home", kNone, extendedKey(71)},
        KeyCase{"End", "End", "End", kNone, extendedKey(79)},
        KeyCase{"PgUp", "PageUp", "PageUp", kNone, extendedKey(73)},
        KeyCase{"PgDn", "PageDown", "PageDown", kNone, extendedKey(81)},
        KeyCase{"Ins", "Insert", "Insert", kNone, extendedKey(82)},
        KeyCase{"Del", "Delete", "Delete", kNone, extendedKey(83)},
        KeyCase{"keypad 8 without Num Lock", "ArrowUp", "Numpad8", kNone, extendedKey(72)},
        KeyCase{"Ctrl+Left", "ArrowLeft", "ArrowLeft", kCtrl, extendedKey(115)},
        KeyCase{"Ctrl+Right", "ArrowRight", "ArrowRight", kCtrl, extendedKey(116)},
        KeyCase{"Ctrl+End", "End", "End", kCtrl, extendedKey(117)},
        KeyCase{"Shift+Up stays Up", "ArrowUp", "ArrowUp", kShift, extendedKey(72)},
        KeyCase{"F1", "F1", "F1", kNone, extendedKey(59)},
        KeyCase{"F10", "F10", "F10", kNone, extendedKey(68)},
        KeyCase{"Shift+F2", "F2", "F2", kShift, extendedKey(85)},
        KeyCase{"F11", "F11", "F11", kNone, extendedKey(133)},
        KeyCase{"Ctrl+F12", "F12", "F12", kCtrl, extendedKey(138)},
        KeyCase{"F13 is none", "F13", "F13", kNone, std::nullopt},
        KeyCase{"Enter", "Enter", "Enter", kNone, ordinaryKey(13)},
        KeyCase{"keypad Enter", "Enter", "NumpadEnter", kNone, ordinaryKey(13)},
        KeyCase{"Esc", "Escape", "Escape", kNone, ordinaryKey(27)},
        KeyCase{"Backspace", "Backspace", "Backspace", kNone, ordinaryKey(8)},
        KeyCase{"Tab", "Tab", "Tab", kNone, ordinaryKey(9)},
        KeyCase{"Shift+Tab moves the page's focus back", "Tab", "Tab", kShift, std::nullopt},
        KeyCase{"Ctrl+C", "c", "KeyC", kCtrl, ordinaryKey(3)},
        KeyCase{"Ctrl+Shift+Z", "Z", "KeyZ", kCtrl | kShift, ordinaryKey(26)},
        KeyCase{"Ctrl+[ ", "[", "BracketLeft", kCtrl, ordinaryKey(27)},
        KeyCase{"Ctrl on a non-Latin layout", "\xD1\x81", "KeyC", kCtrl, ordinaryKey(3)},
        KeyCase{"Ctrl+digit", "1", "Digit1", kCtrl, std::nullopt},
        KeyCase{"Ctrl+Break", "Pause", "Pause", kCtrl, extendedKey(0)},
        KeyCase{"Break key", "Cancel", "Pause", kCtrl, extendedKey(0)},
        KeyCase{"Pause alone", "Pause", "Pause", kNone, std::nullopt},
        KeyCase{"letter", "a", "KeyA", kNone, ordinaryKey('a')},
        KeyCase{"shifted letter", "A", "KeyA", kShift, ordinaryKey('A')},
        KeyCase{"digit", "0", "Digit0", kNone, ordinaryKey('0')},
        KeyCase{"point", ".", "Period", kNone, ordinaryKey('.')},
        KeyCase{"space", " ", "Space", kNone, ordinaryKey(' ')},
        KeyCase{"e acute is 130", "\xC3\xA9", "KeyE", kNone, ordinaryKey(130)},
        KeyCase{"AltGr as Ctrl+Alt types", "@", "KeyQ", kCtrl | kAlt, ordinaryKey('@')},
        KeyCase{"euro sign is not in the code page", "\xE2\x82\xAC", "KeyE", kCtrl | kAlt,
                ordinaryKey('?')},
        KeyCase{"an emoji is not either", "\xF0\x9F\x98\x80", "", kNone, ordinaryKey('?')},
        KeyCase{"a smiley would be a control code", "\xE2\x98\xBA", "", kNone, ordinaryKey('?')},
        KeyCase{"Alt+letter is the browser's", "a", "KeyA", kAlt, std::nullopt},
        KeyCase{"Alt+Left is the browser's history", "ArrowLeft", "ArrowLeft", kAlt, std::nullopt},
        KeyCase{"Alt+Enter is the browser's", "Enter", "Enter", kAlt, std::nullopt},
        KeyCase{"Alt+F4 is a function key", "F4", "F4", kAlt, extendedKey(107)},
        KeyCase{"Meta+letter is the system's", "r", "KeyR", modifier::kMeta, std::nullopt},
        KeyCase{"Shift alone", "Shift", "ShiftLeft", kShift, std::nullopt},
        KeyCase{"dead key", "Dead", "BracketLeft", kNone, std::nullopt},
        KeyCase{"broken UTF-8", "\xC3", "", kNone, std::nullopt},
        KeyCase{"two characters", "ab", "", kNone, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace krombix
