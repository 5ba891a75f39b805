// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_mapping.h"

#include "services/cp437.h"
#include "services/utf8.h"

namespace krombix {

namespace {

struct ExtendedScans {
    std::uint8_t plain;
    std::uint8_t withCtrl;  // 0: Ctrl changes nothing
};

// Cursor and editing keys, either the separate block or the keypad with Num Lock off.
std::optional<ExtendedScans> editingKeyScans(SDL_Keycode key, bool numLock) {
    switch (key) {
        case SDLK_UP:
            return ExtendedScans{scan::kUp, 141};
        case SDLK_DOWN:
            return ExtendedScans{scan::kDown, 145};
        case SDLK_LEFT:
            return ExtendedScans{scan::kLeft, scan::kCtrlLeft};
        case SDLK_RIGHT:
            return ExtendedScans{scan::kRight, scan::kCtrlRight};
        case SDLK_HOME:
            return ExtendedScans{scan::kHome, 119};
        case SDLK_END:
            return ExtendedScans{scan::kEnd, scan::kCtrlEnd};
        case SDLK_PAGEUP:
            return ExtendedScans{scan::kPageUp, 132};
        case SDLK_PAGEDOWN:
            return ExtendedScans{scan::kPageDown, 118};
        case SDLK_INSERT:
            return ExtendedScans{scan::kInsert, 146};
        case SDLK_DELETE:
            return ExtendedScans{scan::kDelete, 147};
        default:
            break;
    }
    if (numLock) return std::nullopt;
    switch (key) {
        case SDLK_KP_8:
            return editingKeyScans(SDLK_UP, false);
        case SDLK_KP_2:
            return editingKeyScans(SDLK_DOWN, false);
        case SDLK_KP_4:
            return editingKeyScans(SDLK_LEFT, false);
        case SDLK_KP_6:
            return editingKeyScans(SDLK_RIGHT, false);
        case SDLK_KP_7:
            return editingKeyScans(SDLK_HOME, false);
        case SDLK_KP_1:
            return editingKeyScans(SDLK_END, false);
        case SDLK_KP_9:
            return editingKeyScans(SDLK_PAGEUP, false);
        case SDLK_KP_3:
            return editingKeyScans(SDLK_PAGEDOWN, false);
        case SDLK_KP_0:
            return editingKeyScans(SDLK_INSERT, false);
        case SDLK_KP_PERIOD:
            return editingKeyScans(SDLK_DELETE, false);
        default:
            return std::nullopt;
    }
}

// F1..F10 count on from 59; F11 and F12 were added later at 133. Shift, Ctrl and Alt move
// each group to its own range, as the PC keyboard reports them.
std::optional<Key> functionKey(SDL_Keycode key, bool shift, bool ctrl, bool alt) {
    int index = -1;
    if (key >= SDLK_F1 && key <= SDLK_F10) index = static_cast<int>(key - SDLK_F1);
    if (key == SDLK_F11 || key == SDLK_F12) index = 10 + static_cast<int>(key - SDLK_F11);
    if (index < 0) return std::nullopt;
    if (index < 10) {
        int base = alt ? 104 : ctrl ? 94 : shift ? 84 : scan::kF1;
        return extendedKey(static_cast<std::uint8_t>(base + index));
    }
    int base = alt ? 139 : ctrl ? 137 : shift ? 135 : scan::kF11;
    return extendedKey(static_cast<std::uint8_t>(base + index - 10));
}

// Ctrl with a letter or one of the signs beside them gives the ASCII control character.
std::optional<Key> controlCharacter(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return ordinaryKey(static_cast<std::uint8_t>(key - SDLK_a + 1));
    }
    switch (key) {
        case SDLK_LEFTBRACKET:
            return ordinaryKey(27);
        case SDLK_BACKSLASH:
            return ordinaryKey(28);
        case SDLK_RIGHTBRACKET:
            return ordinaryKey(29);
        default:
            return std::nullopt;
    }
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
            return shift ? extendedKey(15) : ordinaryKey(9);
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
    if (auto scans = editingKeyScans(key, numLock)) {
        if (ctrl && scans->withCtrl != 0) return extendedKey(scans->withCtrl);
        return extendedKey(scans->plain);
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
