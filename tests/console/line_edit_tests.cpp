// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_edit.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

LineEdit typed(std::string_view text) {
    LineEdit edit;
    for (char c : text) edit.type(static_cast<std::uint8_t>(c));
    return edit;
}

TEST(LineEdit, WordMovesStopAtTheStartsOfWords) {
    LineEdit edit = typed("ab, cd9  E");
    edit.home();
    for (std::size_t cursor : {4u, 9u, 10u, 10u}) {
        edit.wordRight();
        EXPECT_EQ(edit.cursor(), cursor);
    }
    for (std::size_t cursor : {9u, 4u, 0u, 0u}) {
        edit.wordLeft();
        EXPECT_EQ(edit.cursor(), cursor);
    }
}

TEST(LineEdit, WordLeftFromInsideAWordGoesToItsStart) {
    LineEdit edit = typed("hello");
    edit.left();
    edit.left();
    edit.wordLeft();
    EXPECT_EQ(edit.cursor(), 0u);
}

TEST(LineEdit, TabEntersOneToEightBlanks) {
    for (std::size_t start = 0; start <= 16; ++start) {
        LineEdit edit = typed(std::string(start, 'x'));
        edit.tab();
        EXPECT_EQ(edit.cursor(), (start / 8 + 1) * 8) << start;
    }
}

TEST(LineEdit, TabOverwritesInOverwriteMode) {
    LineEdit edit = typed("abcdefghij");
    edit.home();
    edit.right();
    edit.tab();
    EXPECT_EQ(edit.text(), "a       ij");
    EXPECT_EQ(edit.cursor(), 8u);
}

}  // namespace
}  // namespace krombix
