// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/menu_bar.h"

#include <array>
#include <string_view>

namespace krombix {

namespace {

struct MenuWord {
    std::string_view ordinary;
    std::string_view highlighted;
    int column;
};

// Each word stands where the frame prints it, and both forms are the same length, so drawing one
// covers exactly the word that stood there.
constexpr std::array<MenuWord, menu::kCount> kMenuWords = {{
    {"red", "RED", 12},
    {"green", "GREEN", 17},
    {"blue", "BLUE", 24},
    {"all", "ALL", 30},
    {"col#", "COL#", 35},
    {"ray#", "RAY#", 41},
    {"pload", "PLOAD", 47},
    {"psave", "PSAVE", 54},
    {"reset", "RESET", 61},
}};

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
