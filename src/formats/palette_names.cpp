// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_names.h"

namespace krombix {

namespace {

constexpr char kShownInstead = '?';

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point; a
// length of 0 where none starts there (overlong forms and surrogates are none).
std::size_t utf8Sequence(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) return 0;
        code = code << 6 | (byte & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = utf8Sequence(text, code);
        if (length == 0 || isControl(code)) {
            shown += kShownInstead;
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        shown.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return shown;
}

std::string PaletteNamer::nameNext(std::string_view name) {
    std::string listed(name);
    if (taken_.contains(listed)) {
        unsigned long& suffix = nextSuffix_.try_emplace(listed, 2).first->second;
        std::string base = std::move(listed);
        do {
            listed = base + '-' + std::to_string(suffix++);
        } while (taken_.contains(listed));
    }
    taken_.insert(listed);
    return listed;
}

}  // namespace krombix
