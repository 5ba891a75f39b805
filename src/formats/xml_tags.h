// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace krombix {

struct XmlTag {
    std::string name;
    std::map<std::string, std::string> attributes;  // the values with their entities decoded
    bool closing = false;                           // </name>
    bool empty = false;                             // <name ... />
    std::size_t line = 0;                           // counted from 0
};

// The tags of an XML text one after the other, comments, processing instructions and
// declarations passed over: as much XML as palette files use. Raises FormatError for a tag that
// does not end or an attribute without its quoted value.
class XmlTags {
public:
    explicit XmlTags(std::string_view text) : text_(text) {}

    std::optional<XmlTag> next();
    // The text from here up to the closing tag of `name`, which is then passed.
    std::string_view textUntilClosing(std::string_view name);

private:
    void moveTo(std::size_t at);  // keeps the line count
    std::size_t skipSpaces(std::size_t at) const;
    [[noreturn]] void fail(const std::string& why) const;

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 0;
};

// `&amp;`, `&lt;`, `&gt;`, `&quot;`, `&apos;` and character references; others are left as they
// stand.
std::string decodeEntities(std::string_view text);

}  // namespace krombix
