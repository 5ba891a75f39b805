// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser_keys.h"

#include <array>

#include "machine/pc_keys.h"
#include "services/cp437.h"
#include "services/utf8.h"

namespace krombix {

namespace {

struct NamedKey {
    std::string_view name;
    pc::KeyName key;
};

// Cursor and editing keys; the keypad gives the same names with Num Lock off.
constexpr std::array<NamedKey, 10> kEditingKeys = {{
    {"ArrowUp", pc::KeyName::Up},
    {"ArrowDown", pc::KeyName::Down},
    {"ArrowLeft", pc::KeyName::Left},
    {"ArrowRight", pc::KeyName::Right},
    {"Home", pc::KeyName::Home},
    {"End", pc::KeyName::End},
    {"PageUp", pc::KeyName::PageUp},
    {"PageDown", pc::KeyName::PageDown},
    {"Insert", pc::KeyName::Insert},
    {"Delete", pc::KeyName::Delete},
}};

std::optional<Key> editingKey(std::string_view key, bool ctrl) {
    for (const NamedKey& named : kEditingKeys) {
        if (named.name != key) continue;
        const pc::ScanCodes codes = pc::scanCodes(named.key);
        return extendedKey(ctrl ? codes.ctrl : codes.plain);
    }
    return std::nullopt;
}

// "F1".."F12" as 0..11.
std::optional<int> functionKeyIndex(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
    int number = 0;
    for (char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < 1 || number > 12 || key[1] == '0') return std::nullopt;
    return number - 1;
}

std::optional<Key> functionKey(std::string_view key, bool shift, bool ctrl, bool alt) {
    const std::optional<int> index = functionKeyIndex(key);
    if (!index) return std::nullopt;
    const pc::ScanCodes codes = pc::functionKey(*index + 1);
    return extendedKey(alt ? codes.alt : ctrl ? codes.ctrl : shift ? codes.shift : codes.plain);
}

std::optional<Key> plainControlKey(std::string_view key, bool ctrl) {
    if (key == "Enter") return ordinaryKey(13);
    if (key == "Escape") return ordinaryKey(27);
    if (key == "Backspace") return ordinaryKey(8);
    if (key == "Tab") return ordinaryKey(9);
    if (key == "Cancel" || (key == "Pause" && ctrl)) return extendedKey(scan::kBreak);
    return std::nullopt;
}

// The letter is the one the layout shows, as in the window; `code` serves where `key` is no
// letter.
std::optional<Key> controlCharacter(std::string_view key, std::string_view code) {
    if (key.size() == 1) {
        if (const auto control = pc::controlCharacter(key[0])) return ordinaryKey(*control);
    }
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return ordinaryKey(*pc::controlCharacter(code[3]));
    }
    return std::nullopt;
}

// The one code point that `text` holds, or nothing when it holds more, less, or bad UTF-8.
std::optional<char32_t> singleCodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const Utf8Character character = takeUtf8Character(text);
    if (character.length != text.size()) return std::nullopt;
    return character.codePoint;
}

// A key whose `key` is one character types it; control characters never come this way.
std::optional<Key> typedCharacter(std::string_view key) {
    const std::optional<char32_t> c = singleCodePoint(key);
    if (!c || *c < 32 || *c == 127) return std::nullopt;
    const std::uint8_t code = toCp437OrQuestionMark(*c);
    return ordinaryKey(code >= 32 ? code : std::uint8_t{'?'});
}

}  // namespace

std::optional<Key> keyForBrowserKey(std::string_view key, std::string_view code,
                                    unsigned modifiers) {
    const bool shift = (modifiers & modifier::kShift) != 0;
    const bool ctrl = (modifiers & modifier::kCtrl) != 0;
    const bool alt = (modifiers & modifier::kAlt) != 0;
    const bool meta = (modifiers & modifier::kMeta) != 0;
    // The system's own shortcuts (Cmd on a Mac, the Windows key) stay the browser's.
    if (meta) return std::nullopt;
    // Shift+Tab does nothing in the editor; in the page it moves the focus back.
    if (key == "Tab" && shift) return std::nullopt;

    if (auto function = functionKey(key, shift, ctrl, alt)) return function;
    // Ctrl with Alt is how some systems report AltGr, which types characters; Alt alone with a
    // letter opens the browser's menus, with an arrow it goes back or forward.
    if (alt && !ctrl) return std::nullopt;
    if (auto editing = editingKey(key, ctrl)) return editing;
    if (auto control = plainControlKey(key, ctrl)) return control;
    if (ctrl && !alt) return controlCharacter(key, code);
    return typedCharacter(key);
}

}  // namespace krombix
