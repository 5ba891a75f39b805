// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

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

Point drawMenuBar(Editor& editor);
Point menuRight(Editor& editor);
Point menuLeft(Editor& editor);

}  // namespace krombix
