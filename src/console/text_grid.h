// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace krombix {

class VgaDisplay;

// The text grid over the display: 80 columns, a cursor, a text colour, and a scrolling area of
// every row but the bottom one. Bad positions and colours raise failure 5.
class TextGrid {
public:
    static constexpr int kColumns = 80;
    static constexpr int kPastLastColumn = kColumns + 1;

    explicit TextGrid(VgaDisplay& display);

    // After a mode switch: the display's height, cursor at 1,1, the mode's default colour.
    void resetForMode();
    void clearScreen();
    void moveCursor(int row, int column);
    void setTextColour(int attribute);

    void printLine(std::string_view text);
    void printNumber(std::int16_t value);
    void printNumber(float value);
    void printNumber(double value);
    void printNumberLine(std::int16_t value);
    void printNumberLine(float value);
    void printNumberLine(double value);

    // One item: moved to the next row first when it would not fit and the cursor is not in
    // column 1; then written on, wrapping past column 80.
    void printItem(std::string_view item);
    // Into the cell under the cursor; past the last column it goes to the next row first.
    void writeCharacter(std::uint8_t character);
    // To column 1 of the next row; gives true when the scrolling area moved up instead.
    bool endLine();

    // Puts the cursor anywhere in the grid without checks (column 81 included).
    void placeCursor(int row, int column);

    int row() const { return row_; }
    int column() const { return column_; }
    std::uint8_t textColour() const { return colour_; }
    int height() const { return height_; }
    int lastScrollingRow() const { return height_ - 1; }

private:
    void printNumberItem(std::string_view numberText);

    VgaDisplay& display_;
    int height_;
    int row_ = 1;
    int column_ = 1;
    std::uint8_t colour_ = 7;
};

}  // namespace krombix
