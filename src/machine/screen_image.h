// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace krombix {

// The emulated VGA adapter's visible state, as the back-ends need it to show the screen.
// The console owns and changes it; a back-end only reads it.

enum class DisplayMode { Text, Graphics };

struct Rgb6 {
    std::uint8_t red = 0, green = 0, blue = 0;  // 0..63, as the palette register holds them
    bool operator==(const Rgb6&) const = default;
};

// The levels the 16 palette registers get on every switch into the graphics mode, which are
// also the colours of the text mode.
inline constexpr std::array<Rgb6, 16> kStandardRegisters = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// 6-bit register levels shown on an 8-bit screen: round(v * 255 / 63).
constexpr std::uint8_t toScreenLevel(std::uint8_t level6) {
    return static_cast<std::uint8_t>((level6 * 255 + 31) / 63);
}

struct Cell {
    std::uint8_t character = ' ';  // code page 437
    std::uint8_t attribute = 7;    // text colour the glyph was written in
    bool operator==(const Cell&) const = default;
};

// The line editor's mark on the cell under its cursor: inverted, whole or lower half.
struct CursorMark {
    bool shown = false;
    int row = 1, column = 1;  // 1-based grid position
    bool lowerHalf = false;   // insert mode
    std::uint8_t attribute = 15;
    bool operator==(const CursorMark&) const = default;
};

// The area changed since the back-end last presented the screen.
struct Damage {
    bool any = false;
    bool modeChanged = false;
    bool registersChanged = false;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // changed pixels, inclusive; empty when x1 < x0

    void addPixels(int left, int top, int right, int bottom);
    void clear() { *this = Damage{}; }
};

inline void Damage::addPixels(int left, int top, int right, int bottom) {
    if (x1 < x0) {
        x0 = left, y0 = top, x1 = right, y1 = bottom;
    } else {
        x0 = left < x0 ? left : x0;
        y0 = top < y0 ? top : y0;
        x1 = right > x1 ? right : x1;
        y1 = bottom > y1 ? bottom : y1;
    }
    any = true;
}

struct ScreenImage {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kColumns = 80;
    static constexpr int kMaxRows = 30;
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    static constexpr int kGraphicsRows = 30;
    static constexpr int kTextRows = 25;

    DisplayMode mode = DisplayMode::Text;
    int rows = kTextRows;
    // Graphics mode: one attribute 0..15 per pixel, row by row. Left as it is by default
    // initialisation, so that a display whose back-end never reads it never writes it either
    // (value initialisation, ScreenImage{} or make_unique, still zeroes it).
    std::array<std::uint8_t, kWidth * kHeight> pixels;
    std::array<Rgb6, 16> registers{};
    // Both modes: the character last written into each cell and its colour (rows used: `rows`).
    std::array<Cell, kColumns * kMaxRows> cells{};
    // Cells whose pixels are not in `pixels` but are exactly the glyph of the cell's character in
    // its attribute on 0, as the console would paint it. Only for a back-end that does not show
    // glyph pixels; for every other, no cell is.
    std::bitset<kColumns * kMaxRows> glyphOnly{};
    CursorMark cursorMark{};

    // Where pixel (x, y) and the cell at row, column (from 1) lie in their arrays.
    static constexpr std::size_t pixelIndex(int x, int y) {
        return static_cast<std::size_t>(y * kWidth + x);
    }
    static constexpr std::size_t cellIndex(int row, int column) {
        return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
    }

    std::uint8_t pixel(int x, int y) const { return pixels[pixelIndex(x, y)]; }
    const Cell& cell(int row, int column) const { return cells[cellIndex(row, column)]; }
};

}  // namespace krombix
