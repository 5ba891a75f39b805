// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/folder_names.h"

#include <climits>
#include <cstddef>
#include <optional>

#include "services/cp437.h"
#include "services/utf8.h"

namespace krombix {

namespace {

// What line entry takes, and what a name may have on the file system in UTF-8 bytes.
constexpr std::size_t kLongestTypedName = 255;
constexpr std::size_t kLongestSystemName = NAME_MAX;
// An extension longer than this is not kept whole when a name is shortened.
constexpr std::size_t kLongestKeptExtension = 16;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The code page 437 code a typed character gives for a Unicode character, when a name may hold
// it and the file system names it by that same character again (DEL is typed as the glyph ⌂).
std::optional<std::uint8_t> typedCode(char32_t c) {
    const std::optional<std::uint8_t> code = unicodeToCp437(c);
    if (!code || *code < 32 || cp437ToUnicode(*code) != c) return std::nullopt;
    switch (*code) {
        case ' ':
        case ',':
        case '*':
        case '?':
        case '/':
            return std::nullopt;
        default:
            return code;
    }
}

std::string toTypedText(std::string_view name) {
    std::string typed;
    while (!name.empty()) {
        const Utf8Character character = takeUtf8Character(name);
        const std::size_t length = character.length == 0 ? name.size() : character.length;
        const std::optional<std::uint8_t> code =
            character.codePoint ? typedCode(*character.codePoint) : std::nullopt;
        typed.push_back(code ? static_cast<char>(*code) : '_');
        name.remove_prefix(length);
    }
    return typed;
}

bool fits(const std::string& typed) {
    return typed.size() <= kLongestTypedName && cp437ToUtf8(typed).size() <= kLongestSystemName;
}

// Cut from the end of the stem, so that the extension still says what the file is.
std::string shortened(const std::string& typed) {
    const std::size_t dot = typed.rfind('.');
    const bool keepsExtension =
        dot != std::string::npos && dot > 0 && typed.size() - dot <= kLongestKeptExtension;
    std::string stem = keepsExtension ? typed.substr(0, dot) : typed;
    const std::string extension = keepsExtension ? typed.substr(dot) : std::string();
    while (!stem.empty() && !fits(stem + extension)) stem.pop_back();
    return stem + extension;
}

}  // namespace

std::string loadableName(std::string_view name) {
    std::string typed = toTypedText(name);
    if (typed.empty() || typed == "." || typed == "..") typed = std::string(typed.size() + 1, '_');
    if (!fits(typed)) typed = shortened(typed);
    if (typed == "none" || typed == "NONE") typed += '_';
    return cp437ToUtf8(typed);
}

std::optional<std::string> onlyNameInOtherCase(std::string_view wanted,
                                               const std::vector<std::string>& names) {
    std::optional<std::string> found;
    for (const std::string& name : names) {
        if (!sameIgnoringCase(name, wanted)) continue;
        if (found) return std::nullopt;
        found = name;
    }
    return found;
}

}  // namespace krombix
