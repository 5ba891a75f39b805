// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krombix {
namespace {

TEST(TextLines, GivesTheLinesOneAtATimeAsTheyEndAtLfCrLfOrCr) {
    const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"\r\r\n\n", {"", "", ""}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto& [text, expected] : cases) {
        TextLines lines(text);
        std::vector<std::string_view> got;
        while (const auto line = lines.next()) {
            EXPECT_EQ(lines.index(), got.size());
            got.push_back(*line);
        }
        EXPECT_EQ(got, expected) << text;
        EXPECT_EQ(lines.given(), expected.size());
    }
}

}  // namespace
}  // namespace krombix
