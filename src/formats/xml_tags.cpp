// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/xml_tags.h"

#include <algorithm>
#include <array>
#include <utility>

#include "formats/colour_table.h"
#include "formats/text_fields.h"

namespace krombix {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character reference's code (`#65`, `#x41`), none when it is not one.
std::optional<unsigned long> characterCode(std::string_view reference) {
    if (reference.size() < 2 || reference[0] != '#') return std::nullopt;
    const bool hexadecimal = reference[1] == 'x' || reference[1] == 'X';
    const std::string_view digits = reference.substr(hexadecimal ? 2 : 1);
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    unsigned long code = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hexadecimal && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hexadecimal && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        code = code * (hexadecimal ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    if (code == 0 || code > 0x10FFFF) return std::nullopt;
    return code;
}

}  // namespace

std::string decodeEntities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        out.append(text.substr(i, amp - i));
        if (amp == std::string_view::npos) break;
        i = amp;
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos || end - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view reference = text.substr(i + 1, end - i - 1);
        const auto named = std::find_if(kNamed.begin(), kNamed.end(), [&](const auto& entry) {
            return entry.first == reference;
        });
        if (named != kNamed.end()) {
            out += named->second;
        } else if (const auto code = characterCode(reference)) {
            appendUtf8(out, *code);
        } else {
            out += text.substr(i, end - i + 1);
        }
        i = end + 1;
    }
    return out;
}

void XmlTags::moveTo(std::size_t at) {
    line_ += static_cast<std::size_t>(std::count(text_.begin() + static_cast<long>(at_),
                                                 text_.begin() + static_cast<long>(at), '\n'));
    at_ = at;
}

std::size_t XmlTags::skipSpaces(std::size_t at) const {
    while (at < text_.size() && isSpace(text_[at])) ++at;
    return at;
}

void XmlTags::fail(const std::string& why) const {
    raiseFormatError(atLine(line_) + why);
}

std::optional<XmlTag> XmlTags::next() {
    for (;;) {
        const std::size_t open = text_.find('<', at_);
        if (open == std::string_view::npos) {
            moveTo(text_.size());
            return std::nullopt;
        }
        moveTo(open);
        const std::string_view rest = text_.substr(open);
        std::string_view end = ">";
        if (rest.starts_with("<!--")) {
            end = "-->";
        } else if (rest.starts_with("<?")) {
            end = "?>";
        }
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            const std::size_t close = text_.find(end, open + 2);
            if (close == std::string_view::npos) fail("a comment or declaration does not end");
            moveTo(close + end.size());
            continue;
        }
        XmlTag tag;
        tag.line = line_;
        std::size_t at = open + 1;
        if (at < text_.size() && text_[at] == '/') {
            tag.closing = true;
            ++at;
        }
        const std::size_t nameStart = at;
        while (at < text_.size() && isNameCharacter(text_[at])) ++at;
        tag.name = std::string(text_.substr(nameStart, at - nameStart));
        if (tag.name.empty()) fail("a '<' that starts no tag");
        for (;;) {
            at = skipSpaces(at);
            if (at == text_.size()) fail("the tag <" + tag.name + "> does not end");
            if (text_[at] == '>') break;
            if (text_[at] == '/' && at + 1 < text_.size() && text_[at + 1] == '>') {
                tag.empty = true;
                ++at;
                break;
            }
            const std::size_t keyStart = at;
            while (at < text_.size() && isNameCharacter(text_[at])) ++at;
            const std::string key(text_.substr(keyStart, at - keyStart));
            at = skipSpaces(at);
            if (key.empty() || at == text_.size() || text_[at] != '=') {
                fail("the tag <" + tag.name + "> has an attribute without its value");
            }
            at = skipSpaces(at + 1);
            if (at == text_.size() || (text_[at] != '"' && text_[at] != '\'')) {
                fail("the attribute " + key + " has no quoted value");
            }
            const std::size_t close = text_.find(text_[at], at + 1);
            if (close == std::string_view::npos) fail("the value of " + key + " does not end");
            tag.attributes[key] = decodeEntities(text_.substr(at + 1, close - at - 1));
            at = close + 1;
        }
        moveTo(at + 1);
        return tag;
    }
}

std::string_view XmlTags::textUntilClosing(std::string_view name) {
    const std::string closing = "</" + std::string(name);
    const std::size_t close = text_.find(closing, at_);
    if (close == std::string_view::npos) fail("the <" + std::string(name) + "> does not end");
    const std::size_t end = text_.find('>', close);
    if (end == std::string_view::npos) fail("the </" + std::string(name) + "> does not end");
    const std::string_view text = text_.substr(at_, close - at_);
    moveTo(end + 1);
    return text;
}

}  // namespace krombix
