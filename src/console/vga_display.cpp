#include "console/vga_display.h"

#include <algorithm>
#include <array>

#include "console/vga_font.h"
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

std::size_t pixelIndex(int x, int y) {
    return static_cast<std::size_t>(y * kW + x);
}

}  // namespace

VgaDisplay::VgaDisplay(const Machine& machine) : machine_(machine) {
    screen_.cells.fill(blankCell());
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
    screen_.pixels.fill(0);
    screen_.cells.fill(blankCell());
    damage_.addPixels(0, 0, kW - 1, kH - 1);
}

void VgaDisplay::setPaletteRegister(int attribute, std::int32_t packedColour) {
    if (packedColour == -1) return;
    if (!isAttribute(attribute) || (packedColour & ~kColourFieldBits) != 0) {
        raiseFailure(error::kIllegalFunctionCall);
    }
    screen_.registers[static_cast<std::size_t>(attribute)] = Rgb6{
        static_cast<std::uint8_t>(packedColour & 0x3F),
        static_cast<std::uint8_t>((packedColour >> 8) & 0x3F),
        static_cast<std::uint8_t>((packedColour >> 16) & 0x3F),
    };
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
    for (int y = top; y <= bottom; ++y) {
        auto row = screen_.pixels.begin() + static_cast<std::ptrdiff_t>(pixelIndex(0, y));
        std::fill(row + left, row + right + 1, static_cast<std::uint8_t>(attribute));
    }
    damage_.addPixels(left, top, right, bottom);
}

void VgaDisplay::writeCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    if (!isCellOnScreen(row, column)) return;
    cellAt(row, column) = Cell{character, attribute};
    paintCell(row, column);
    const CursorMark& mark = screen_.cursorMark;
    if (mark.shown && mark.row == row && mark.column == column) invertCellPixels(mark);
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
    damageRows(firstRow, lastRow);
}

void VgaDisplay::showCursorMark(int row, int column, bool lowerHalf, std::uint8_t attribute) {
    hideCursorMark();
    if (!isCellOnScreen(row, column)) return;
    screen_.cursorMark = CursorMark{true, row, column, lowerHalf, attribute};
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
    return screen_
        .cells[static_cast<std::size_t>((row - 1) * ScreenImage::kColumns + (column - 1))];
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
    const Cell& cell = cellAt(row, column);
    const int left = (column - 1) * kCellW;
    const int top = (row - 1) * kCellH;
    for (int line = 0; line < kCellH; ++line) {
        const std::uint8_t bits =
            kVgaFont8x16[static_cast<std::size_t>(cell.character * kCellH + line)];
        for (int dot = 0; dot < kCellW; ++dot) {
            const bool lit = (bits & (0x80 >> dot)) != 0;
            screen_.pixels[pixelIndex(left + dot, top + line)] = lit ? cell.attribute : 0;
        }
    }
}

void VgaDisplay::invertCellPixels(const CursorMark& mark) {
    if (screen_.mode != DisplayMode::Graphics) return;
    const int left = (mark.column - 1) * kCellW;
    const int top = (mark.row - 1) * kCellH;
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
