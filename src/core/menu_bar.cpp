// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/menu_bar.h"

namespace krombix {

namespace {

constexpr int kHighlightColour = 9;
constexpr int kRestingColour = 15;

}  // namespace

Point drawMenuBar(Editor& editor) {
    Console& console = editor.console;
    for (int item = 1; item <= menu::kCount; ++item) {
        const MenuWord& word = kMenuWords[static_cast<std::size_t>(item - 1)];
        console.moveCursor(kMenuRow, word.column);
        if (editor.menuItem != static_cast<float>(item)) {
            console.printLine(word.ordinary);
        } else {
            console.setTextColour(kHighlightColour);
            console.printLine(word.highlighted);
            console.setTextColour(kRestingColour);
        }
    }
    return Point::Poll;
}

Point menuRight(Editor& editor) {
    editor.menuItem = editor.menuItem + 1;
    if (editor.menuItem > menu::kCount) editor.menuItem = 1;
    return Point::Menu;
}

Point menuLeft(Editor& editor) {
    editor.menuItem = editor.menuItem - 1;
    if (editor.menuItem < 1) editor.menuItem = menu::kCount;
    return Point::Menu;
}

}  // namespace krombix
