// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_mapping.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

struct PressCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t modifiers;
    std::optional<Key> expected;
};

// The case's name names the test.
void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPressTest, GivesThePcKey) {
    const PressCase& c = GetParam();
    EXPECT_EQ(keyForKeyPress(c.key, c.modifiers), c.expected) << c.name;
}

constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;

INSTANTIATE_TEST_SUITE_P(
    Table, KeyPressTest,
    ::testing::Values(
        PressCase{"Up", SDLK_UP, kNone, extendedKey(72)},
        PressCase{"Down", SDLK_DOWN, kNone, extendedKey(80)},
        PressCase{"Left", SDLK_LEFT, kNone, extendedKey(75)},
        PressCase{"Right", SDLK_RIGHT, kNone, extendedKey(77)},
        PressCase{"Home", SDLK_HOME, kNone, extendedKey(71)},
        PressCase{"End", SDLK_END, kNone, extendedKey(79)},
        PressCase{"PgUp", SDLK_PAGEUP, kNone, extendedKey(73)},
        PressCase{"PgDn", SDLK_PAGEDOWN, kNone, extendedKey(81)},
        PressCase{"Ins", SDLK_INSERT, kNone, extendedKey(82)},
        PressCase{"Del", SDLK_DELETE, kNone, extendedKey(83)},
        PressCase{"Ctrl+Left", SDLK_LEFT, KMOD_RCTRL, extendedKey(115)},
        PressCase{"Ctrl+Right", SDLK_RIGHT, kCtrl, extendedKey(116)},
        PressCase{"Ctrl+End", SDLK_END, kCtrl, extendedKey(117)},
        PressCase{"Shift+Up stays Up", SDLK_UP, KMOD_LSHIFT, extendedKey(72)},
        PressCase{"F1", SDLK_F1, kNone, extendedKey(59)},
        PressCase{"F10", SDLK_F10, kNone, extendedKey(68)},
        PressCase{"F11", SDLK_F11, kNone, extendedKey(133)},
        PressCase{"F12", SDLK_F12, kNone, extendedKey(134)},
        PressCase{"Enter", SDLK_RETURN, kNone, ordinaryKey(13)},
        PressCase{"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, ordinaryKey(13)},
        PressCase{"Esc", SDLK_ESCAPE, kNone, ordinaryKey(27)},
        PressCase{"Backspace", SDLK_BACKSPACE, kNone, ordinaryKey(8)},
        PressCase{"Tab", SDLK_TAB, kNone, ordinaryKey(9)},
        PressCase{"Ctrl+A", SDLK_a, kCtrl, ordinaryKey(1)},
        PressCase{"Ctrl+C", SDLK_c, kCtrl, ordinaryKey(3)},
        PressCase{"Ctrl+Shift+Z", SDLK_z, kCtrl | KMOD_LSHIFT, ordinaryKey(26)},
        PressCase{"Ctrl+Break", SDLK_PAUSE, kCtrl, extendedKey(0)},
        PressCase{"Break key", SDLK_CANCEL, kNone, extendedKey(0)},
        PressCase{"Pause alone", SDLK_PAUSE, kNone, std::nullopt},
        PressCase{"keypad 8 without Num Lock", SDLK_KP_8, kNone, extendedKey(72)},
        PressCase{"keypad . without Num Lock", SDLK_KP_PERIOD, kNone, extendedKey(83)},
        // Characters arrive as text input; a key press of their own would double them.
        PressCase{"keypad 8 with Num Lock", SDLK_KP_8, KMOD_NUM, std::nullopt},
        PressCase{"letter", SDLK_a, kNone, std::nullopt},
        PressCase{"shifted letter", SDLK_a, KMOD_LSHIFT, std::nullopt},
        PressCase{"digit 0", SDLK_0, kNone, std::nullopt},
        PressCase{"space", SDLK_SPACE, kNone, std::nullopt},
        PressCase{"Alt+letter", SDLK_a, KMOD_LALT, std::nullopt},
        PressCase{"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::to_string(info.index); });

TEST(KeysForText, GivesCodePage437Characters) {
    EXPECT_EQ(keysForText("a0"), (std::vector<Key>{ordinaryKey('a'), ordinaryKey('0')}));
    // é is 130, ▒ is 177, the non-breaking space 255.
    EXPECT_EQ(keysForText("\xC3\xA9\xE2\x96\x92\xC2\xA0"),
              (std::vector<Key>{ordinaryKey(130), ordinaryKey(177), ordinaryKey(255)}));
}

TEST(KeysForText, GivesAQuestionMarkForWhatCodePage437LacksAndForBrokenBytes) {
    // € and an emoji have no code; a lone continuation byte and a cut sequence are no UTF-8.
    EXPECT_EQ(keysForText("\xE2\x82\xAC"
                          "x\xF0\x9F\x98\x80"
                          "\x80y\xC3"),
              (std::vector<Key>{ordinaryKey('?'), ordinaryKey('x'), ordinaryKey('?'),
                                ordinaryKey('?'), ordinaryKey('y'), ordinaryKey('?')}));
    // Control characters would act as editing keys.
    EXPECT_TRUE(keysForText("\x1b\t").empty());
}

}  // namespace
}  // namespace krombix
