// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/screen_image.h"
#include "platform/terminal/terminal_colours.h"

namespace krombix {

// One character cell as the terminal is to show it.
struct DrawnCell {
    std::uint8_t character = ' ';  // code page 437
    TerminalColour foreground{};   // equals the background for a bare blank
    TerminalColour background{};

    bool isBareBlank() const { return character == ' '; }
    bool operator==(const DrawnCell&) const = default;
};

// The 80 x rows grid of a screen, from the top-left corner.
struct CellFrame {
    int rows = 0;
    std::vector<DrawnCell> cells;
    // What the frame was composed from, so that it can be brought up to date piece by piece:
    // for each cell the attributes whose colours it shows, the colour of every attribute, the
    // mode and the line editor's mark.
    std::vector<std::uint16_t> attributesShown;
    std::array<TerminalColour, 16> colours{};
    DisplayMode mode = DisplayMode::Text;
    CursorMark mark{};

    const DrawnCell& at(int row, int column) const {
        return cells[ScreenImage::cellIndex(row, column)];
    }
    bool operator==(const CellFrame&) const = default;
};

// Glyphs in their attribute's colour on black. In the graphics mode a cell wholly covered by one
// non-zero attribute (the colour window) becomes a blank on that colour; the line editor's mark
// shows inverted, or in insert mode as a lower half block in the text colour (a cell cannot be
// inverted by halves).
CellFrame composeFrame(const ScreenImage& screen);

// The same, reusing the last frame: only the cells inside the damage, the cells showing a colour
// that changed and the cells of a moved mark are composed again.
void updateFrame(CellFrame& frame, const ScreenImage& screen, const Damage& damage);

}  // namespace krombix
