// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/vga_display.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "machine/vga_font.h"
#include "services/failure.h"

namespace krombix {

namespace {

constexpr int kW = ScreenImage::kWidth;
constexpr int kH = ScreenImage::kHeight;
constexpr int kCellW = ScreenImage::kCellWidth;
constexpr int kCellH = ScreenImage::kCellHeight;

constexpr std::int32_t kColourFieldBits = 0x3F3F3F;

bool isAttribute(int attribute) {
    return attribute >= 0 && attribute <= 15;
}

// For each byte of glyph bits, the eight pixels it lights (leftmost first) as 0xFF bytes.
constexpr std::array<std::uint64_t, 256> litDotsTable() {
    std::array<std::uint64_t, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
        std::uint64_t dots = 0;
        for (int dot = 0; dot < 8; ++dot) {
            if ((bits & (0x80 >> dot)) != 0) dots |= 0xFFull << (8 * dot);
        }
        table[static_cast<std::size_t>(bits)] = dots;
    }
    return table;
}
constexpr std::array<std::uint64_t, 256> kLitDots = litDotsTable();
static_assert(std::endian::native == std::endian::little, "eight pixels are stored as one word");

constexpr std::size_t pixelIndex(int x, int y) {
    return ScreenImage::pixelIndex(x, y);
}
constexpr std::size_t cellIndex(int row, int column) {
    return ScreenImage::cellIndex(row, column);
}

}  // namespace

VgaDisplay::VgaDisplay(const Machine& machine)
    : machine_(machine), paintsGlyphs_(machine.showsGlyphPixels()) {
    screen_.cells.fill(blankCell());
    clearPixels();
    resetRegisters();
}

void VgaDisplay::setMode(int mode) {
    if (mode == 12) {
        if (!machine_.hasGraphicsMode()) raiseFailure(error::kIllegalFunctionCall);
        screen_.mode = DisplayMode::Graphics;
        screen_.rows = ScreenImage::kGraphicsRows;
    } else if (mode == 0) {
        screen_.mode = DisplayMode::Text;
        screen_.rows = ScreenImage::kTextRows;
    } else {
        raiseFailure(error::kIllegalFunctionCall);
    }
    resetRegisters();
    damage_.modeChanged = true;
    clear();
}

void VgaDisplay::clear() {
    screen_.cursorMark = CursorMark{};
    screen_.cells.fill(blankCell());
    clearPixels();
    overdrawn_.reset();
    damage_.addPixels(0, 0, kW - 1, kH - 1);
}

// Every cell is a blank, whose glyph has no pixel lit: without glyphs painted, all of them stand
// for their pixels, and the 300 KB of the image are never touched.
void VgaDisplay::clearPixels() {
    if (paintsGlyphs_) {
        screen_.pixels.fill(0);
    } else {
        screen_.glyphOnly.set();
    }
}

void VgaDisplay::setPaletteRegister(int attribute, std::int32_t packedColour) {
    if (packedColour == -1) return;
    if (!isAttribute(attribute) || (packedColour & ~kColourFieldBits) != 0) {
        raiseFailure(error::kIllegalFunctionCall);
    }
    const Rgb6 level{
        static_cast<std::uint8_t>(packedColour & 0x3F),
        static_cast<std::uint8_t>((packedColour >> 8) & 0x3F),
        static_cast<std::uint8_t>((packedColour >> 16) & 0x3F),
    };
    Rgb6& register_ = screen_.registers[static_cast<std::size_t>(attribute)];
    if (register_ == level) return;
    register_ = level;
    damage_.registersChanged = true;
    damage_.any = true;
}

void VgaDisplay::fillBox(int x1, int y1, int x2, int y2, int attribute) {
    if (!isAttribute(attribute)) raiseFailure(error::kIllegalFunctionCall);
    if (screen_.mode != DisplayMode::Graphics) return;
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kW - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kH - 1);
    if (left > right || top > bottom) return;
    paintGlyphsUnder(left, top, right, bottom);
    const auto value = static_cast<std::uint8_t>(attribute);
    bool changed = false;
    for (int y = top; y <= bottom; ++y) {
        auto row = screen_.pixels.begin() + static_cast<std::ptrdiff_t>(pixelIndex(0, y));
        // A box filled again in the same attribute changes nothing and costs the back-end nothing.
        if (std::all_of(row + left, row + right + 1, [value](auto p) { return p == value; })) {
            continue;
        }
        std::fill(row + left, row + right + 1, value);
        changed = true;
    }
    if (!changed) return;
    damage_.addPixels(left, top, right, bottom);
    markOverdrawn(left, top, right, bottom);
}

void VgaDisplay::writeCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    if (!isCellOnScreen(row, column)) return;
    const CursorMark& mark = screen_.cursorMark;
    const bool marked = mark.shown && mark.row == row && mark.column == column;
    const Cell written{character, attribute};
    // Printing what a cell already shows leaves its pixels as they are: the panels rewrite
    // every value at each refresh, and only the cells that really change should cost anything.
    if (cellAt(row, column) == written && !marked && !overdrawn_[cellIndex(row, column)]) return;
    cellAt(row, column) = written;
    paintCell(row, column);
    if (marked) invertCellPixels(mark);
}

void VgaDisplay::scrollUp(int firstRow, int lastRow) {
    hideCursorMark();
    auto cellRow = [this](int row) {
        return screen_.cells.begin() +
               static_cast<std::ptrdiff_t>((row - 1) * ScreenImage::kColumns);
    };
    std::copy(cellRow(firstRow + 1), cellRow(lastRow + 1), cellRow(firstRow));
    std::fill(cellRow(lastRow), cellRow(lastRow + 1), blankCell());
    if (screen_.mode == DisplayMode::Graphics) {
        auto pixelRow = [this](int row) {
            return screen_.pixels.begin() +
                   static_cast<std::ptrdiff_t>(pixelIndex(0, (row - 1) * kCellH));
        };
        std::copy(pixelRow(firstRow + 1), pixelRow(lastRow + 1), pixelRow(firstRow));
        std::fill(pixelRow(lastRow), pixelRow(lastRow + 1), std::uint8_t{0});
    }
    // A cell's pixels moved with it, so whether a box painted over them moves too, and whether
    // they are its glyph alone. The new last row is blank.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            const bool last = row == lastRow;
            overdrawn_[cellIndex(row, column)] = !last && overdrawn_[cellIndex(row + 1, column)];
            screen_.glyphOnly[cellIndex(row, column)] =
                last ? !paintsGlyphs_ : screen_.glyphOnly[cellIndex(row + 1, column)];
        }
    }
    damageRows(firstRow, lastRow);
}

void VgaDisplay::showCursorMark(int row, int column, bool lowerHalf, std::uint8_t attribute) {
    const CursorMark wanted{true, row, column, lowerHalf, attribute};
    const bool standsThere = screen_.cursorMark == wanted && !overdrawn_[cellIndex(row, column)];
    if (standsThere) return;
    hideCursorMark();
    if (!isCellOnScreen(row, column)) return;
    screen_.cursorMark = wanted;
    invertCellPixels(screen_.cursorMark);
    damageCell(row, column);
}

void VgaDisplay::hideCursorMark() {
    CursorMark& mark = screen_.cursorMark;
    if (!mark.shown) return;
    mark.shown = false;
    paintCell(mark.row, mark.column);
}

void VgaDisplay::presentTo(Machine& machine) {
    if (!damage_.any) return;
    machine.present(screen_, damage_);
    damage_.clear();
}

bool VgaDisplay::isCellOnScreen(int row, int column) const {
    return row >= 1 && row <= screen_.rows && column >= 1 && column <= ScreenImage::kColumns;
}

Cell& VgaDisplay::cellAt(int row, int column) {
    return screen_.cells[cellIndex(row, column)];
}

Cell VgaDisplay::blankCell() const {
    return Cell{' ', static_cast<std::uint8_t>(screen_.mode == DisplayMode::Graphics ? 0 : 7)};
}

void VgaDisplay::resetRegisters() {
    screen_.registers = kStandardRegisters;
    damage_.registersChanged = true;
    damage_.any = true;
}

void VgaDisplay::paintCell(int row, int column) {
    damageCell(row, column);
    if (screen_.mode != DisplayMode::Graphics) return;
    overdrawn_[cellIndex(row, column)] = false;
    if (paintsGlyphs_) {
        paintGlyphPixels(row, column);
    } else {
        screen_.glyphOnly.set(cellIndex(row, column));
    }
}

// The whole 8 x 16 cell: the glyph in the cell's attribute, the rest 0.
void VgaDisplay::paintGlyphPixels(int row, int column) {
    screen_.glyphOnly.reset(cellIndex(row, column));
    const Cell& cell = cellAt(row, column);
    const int left = (column - 1) * kCellW;
    const int top = (row - 1) * kCellH;
    const std::uint64_t ink = cell.attribute * 0x0101010101010101ull;
    for (int line = 0; line < kCellH; ++line) {
        const std::uint8_t bits =
            kVgaFont8x16[static_cast<std::size_t>(cell.character * kCellH + line)];
        const std::uint64_t dots = kLitDots[bits] & ink;
        std::memcpy(&screen_.pixels[pixelIndex(left, top + line)], &dots, sizeof dots);
    }
}

// Pixels about to be drawn over must be there first, where only a glyph stood for them.
void VgaDisplay::paintGlyphsUnder(int left, int top, int right, int bottom) {
    if (paintsGlyphs_) return;
    for (int row = top / kCellH + 1; row <= bottom / kCellH + 1; ++row) {
        for (int column = left / kCellW + 1; column <= right / kCellW + 1; ++column) {
            if (isCellOnScreen(row, column) && screen_.glyphOnly[cellIndex(row, column)]) {
                paintGlyphPixels(row, column);
            }
        }
    }
}

void VgaDisplay::markOverdrawn(int left, int top, int right, int bottom) {
    for (int row = top / kCellH + 1; row <= bottom / kCellH + 1; ++row) {
        for (int column = left / kCellW + 1; column <= right / kCellW + 1; ++column) {
            if (isCellOnScreen(row, column)) overdrawn_[cellIndex(row, column)] = true;
        }
    }
}

void VgaDisplay::invertCellPixels(const CursorMark& mark) {
    if (screen_.mode != DisplayMode::Graphics) return;
    const int left = (mark.column - 1) * kCellW;
    const int top = (mark.row - 1) * kCellH;
    paintGlyphsUnder(left, top, left + kCellW - 1, top + kCellH - 1);
    const int firstLine = mark.lowerHalf ? kCellH / 2 : 0;
    for (int line = firstLine; line < kCellH; ++line) {
        for (int dot = 0; dot < kCellW; ++dot) {
            std::uint8_t& pixel = screen_.pixels[pixelIndex(left + dot, top + line)];
            pixel = pixel == 0 ? mark.attribute : 0;
        }
    }
}

void VgaDisplay::damageCell(int row, int column) {
    const int left = (column - 1) * kCellW;
    const int top = (row - 1) * kCellH;
    damage_.addPixels(left, top, left + kCellW - 1, top + kCellH - 1);
}

void VgaDisplay::damageRows(int firstRow, int lastRow) {
    damage_.addPixels(0, (firstRow - 1) * kCellH, kW - 1, lastRow * kCellH - 1);
}

}  // namespace krombix
