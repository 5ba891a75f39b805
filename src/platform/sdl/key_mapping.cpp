// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_mapping.h"

#include "machine/pc_keys.h"
#include "services/cp437.h"
#include "services/utf8.h"

namespace krombix {

namespace {

// Cursor and editing keys, either the separate block or the keypad with Num Lock off.
std::optional<pc::KeyName> editingKeyName(SDL_Keycode key, bool numLock) {
    switch (key) {
        case SDLK_UP:
            return pc::KeyName::Up;
        case SDLK_DOWN:
            return pc::KeyName::Down;
        case SDLK_LEFT:
            return pc::KeyName::Left;
        case SDLK_RIGHT:
            return pc::KeyName::Right;
        case SDLK_HOME:
            return pc::KeyName::Home;
        case SDLK_END:
            return pc::KeyName::End;
        case SDLK_PAGEUP:
            return pc::KeyName::PageUp;
        case SDLK_PAGEDOWN:
            return pc::KeyName::PageDown;
        case SDLK_INSERT:
            return pc::KeyName::Insert;
        case SDLK_DELETE:
            return pc::KeyName::Delete;
        default:
            break;
    }
    if (numLock) return std::nullopt;
    switch (key) {
        case SDLK_KP_8:
            return pc::KeyName::Up;
        case SDLK_KP_2:
            return pc::KeyName::Down;
        case SDLK_KP_4:
            return pc::KeyName::Left;
        case SDLK_KP_6:
            return pc::KeyName::Right;
        case SDLK_KP_7:
            return pc::KeyName::Home;
        case SDLK_KP_1:
            return pc::KeyName::End;
        case SDLK_KP_9:
            return pc::KeyName::PageUp;
        case SDLK_KP_3:
            return pc::KeyName::PageDown;
        case SDLK_KP_0:
            return pc::KeyName::Insert;
        case SDLK_KP_PERIOD:
            return pc::KeyName::Delete;
        default:
            return std::nullopt;
    }
}

std::optional<Key> functionKey(SDL_Keycode key, bool shift, bool ctrl, bool alt) {
    int number = 0;
    if (key >= SDLK_F1 && key <= SDLK_F10) number = 1 + static_cast<int>(key - SDLK_F1);
    if (key == SDLK_F11 || key == SDLK_F12) number = 11 + static_cast<int>(key - SDLK_F11);
    if (number == 0) return std::nullopt;
    const pc::ScanCodes codes = pc::functionKey(number);
    return extendedKey(alt ? codes.alt : ctrl ? codes.ctrl : shift ? codes.shift : codes.plain);
}

// The sign a key shows on a US layout, as far as Ctrl gives a control character for it.
std::optional<Key> controlCharacter(SDL_Keycode key) {
    if ((key < SDLK_a || key > SDLK_z) && key != SDLK_LEFTBRACKET && key != SDLK_BACKSLASH &&
        key != SDLK_RIGHTBRACKET) {
        return std::nullopt;
    }
    const auto control = pc::controlCharacter(static_cast<char>(key));
    if (!control) return std::nullopt;
    return ordinaryKey(*control);
}

std::optional<Key> plainControlKey(SDL_Keycode key, bool shift) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return ordinaryKey(13);
        case SDLK_ESCAPE:
            return ordinaryKey(27);
        case SDLK_BACKSPACE:
            return ordinaryKey(8);
        case SDLK_TAB:
            return shift ? extendedKey(pc::kShiftTab) : ordinaryKey(9);
        case SDLK_CANCEL:
            return extendedKey(scan::kBreak);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<Key> keyForKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool numLock = (modifiers & KMOD_NUM) != 0;

    if (key == SDLK_PAUSE) {
        return ctrl ? std::optional<Key>(extendedKey(scan::kBreak)) : std::nullopt;
    }
    if (auto name = editingKeyName(key, numLock)) {
        const pc::ScanCodes codes = pc::scanCodes(*name);
        return extendedKey(ctrl ? codes.ctrl : codes.plain);
    }
    if (auto function = functionKey(key, shift, ctrl, alt)) return function;
    if (auto control = plainControlKey(key, shift)) return control;
    if (ctrl && !alt) return controlCharacter(key);
    return std::nullopt;
}

std::vector<Key> keysForText(std::string_view utf8) {
    std::vector<Key> keys;
    while (!utf8.empty()) {
        const Utf8Character character = takeUtf8Character(utf8);
        // Text input brings whole characters: one cut short at the end is no UTF-8 either.
        const std::size_t length = character.length == 0 ? utf8.size() : character.length;
        utf8.remove_prefix(length);
        const std::uint8_t code = toCp437OrQuestionMark(character.codePoint.value_or(U'?'));
        // Control characters would act as editing keys; text input never means them.
        if (code >= 32) keys.push_back(ordinaryKey(code));
    }
    return keys;
}

}  // namespace krombix
