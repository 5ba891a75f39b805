// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "state/editor.h"

namespace krombix {

// Menu positions, as `Editor::menuItem` holds them.
namespace menu {
inline constexpr int kRed = 1;
inline constexpr int kGreen = 2;
inline constexpr int kBlue = 3;
inline constexpr int kAll = 4;
inline constexpr int kColourNumber = 5;
inline constexpr int kRayTrace = 6;
inline constexpr int kLoad = 7;
inline constexpr int kSave = 8;
inline constexpr int kReset = 9;
inline constexpr int kCount = 9;
}  // namespace menu

inline constexpr int kMenuRow = 14;

struct MenuWord {
    std::string_view ordinary;
    std::string_view highlighted;
    int column;
};

// Each word stands where the frame prints it, and both forms are the same length, so drawing one
// covers exactly the word that stood there. Item N is entry N - 1.
inline constexpr std::array<MenuWord, menu::kCount> kMenuWords = {{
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

Point drawMenuBar(Editor& editor);
Point menuRight(Editor& editor);
Point menuLeft(Editor& editor);

}  // namespace krombix
