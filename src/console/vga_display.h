// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <bitset>
#include <cstdint>

#include "machine/machine.h"
#include "machine/screen_image.h"

namespace krombix {

// The emulated VGA adapter: the screen image, the palette registers, the font and the record of
// what changed since the screen was last presented. Out-of-range requests raise failure 5.
class VgaDisplay {
public:
    explicit VgaDisplay(const Machine& machine);

    // 12: 640 x 480 graphics, 30 rows; 0: 80 x 25 text. Clears the screen and resets the registers.
    void setMode(int mode);
    DisplayMode mode() const { return screen_.mode; }
    int rows() const { return screen_.rows; }

    // Pixels to attribute 0 (graphics) or cells to grey blanks (text).
    void clear();
    // -1 leaves the register as it is.
    void setPaletteRegister(int attribute, std::int32_t packedColour);
    // Either corner first, both included, clipped to the screen. Nothing in the text mode.
    void fillBox(int x1, int y1, int x2, int y2, int attribute);
    // Paints the whole 8 x 16 cell in graphics mode: glyph in the attribute, the rest 0. Cells
    // outside the grid are left out.
    void writeCell(int row, int column, std::uint8_t character, std::uint8_t attribute);
    // Rows first+1..last move up by one; the last row of the band becomes blank.
    void scrollUp(int firstRow, int lastRow);

    // The line editor's mark: the cell inverted in the attribute, whole or its lower half. Showing
    // it where it already stands changes nothing.
    void showCursorMark(int row, int column, bool lowerHalf, std::uint8_t attribute);
    void hideCursorMark();

    const ScreenImage& screen() const { return screen_; }
    const Damage& damage() const { return damage_; }
    // Hands the screen to the machine if anything changed since the last time.
    void presentTo(Machine& machine);

private:
    bool isCellOnScreen(int row, int column) const;
    Cell& cellAt(int row, int column);
    Cell blankCell() const;
    void resetRegisters();
    void clearPixels();
    void paintCell(int row, int column);
    void paintGlyphPixels(int row, int column);
    void paintGlyphsUnder(int left, int top, int right, int bottom);
    void invertCellPixels(const CursorMark& mark);
    void damageCell(int row, int column);
    void markOverdrawn(int left, int top, int right, int bottom);
    void damageRows(int firstRow, int lastRow);

    const Machine& machine_;
    // False for a back-end that draws the cells itself: a cell's glyph then goes into the
    // pixels only when a box or the line editor's mark is drawn over it.
    const bool paintsGlyphs_;
    ScreenImage screen_;
    Damage damage_;
    // Cells whose pixels a box has painted over since their character was last drawn.
    std::bitset<ScreenImage::kColumns * ScreenImage::kMaxRows> overdrawn_;
};

}  // namespace krombix
