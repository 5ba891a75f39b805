// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/cell_frame.h"

#include <array>
#include <cstring>
#include <optional>

#include "machine/vga_font.h"

namespace krombix {

namespace {

constexpr std::uint8_t kLowerHalfBlock = 220;  // code page 437

// The same for a cell whose pixels are its glyph alone: none lit, or all of them.
std::optional<std::uint8_t> uniformGlyph(const Cell& cell) {
    if (cell.attribute == 0) return std::uint8_t{0};
    const auto first = static_cast<std::size_t>(cell.character) * ScreenImage::kCellHeight;
    const std::uint8_t bits = kVgaFont8x16[first];
    if (bits != 0x00 && bits != 0xFF) return std::nullopt;
    for (std::size_t line = 1; line < ScreenImage::kCellHeight; ++line) {
        if (kVgaFont8x16[first + line] != bits) return std::nullopt;
    }
    return bits == 0 ? std::uint8_t{0} : cell.attribute;
}

// The attribute that fills all 128 pixels of a cell, if one does. A cell row is eight pixels,
// compared as one word.
std::optional<std::uint8_t> uniformAttribute(const ScreenImage& screen, int row, int column) {
    if (screen.glyphOnly[ScreenImage::cellIndex(row, column)]) {
        return uniformGlyph(screen.cell(row, column));
    }
    static_assert(ScreenImage::kCellWidth == sizeof(std::uint64_t));
    const int left = (column - 1) * ScreenImage::kCellWidth;
    const int top = (row - 1) * ScreenImage::kCellHeight;
    const std::uint8_t* pixels = screen.pixels.data();
    const std::uint8_t first = pixels[top * ScreenImage::kWidth + left];
    const std::uint64_t allFirst = first * 0x0101010101010101ull;
    for (int y = top; y < top + ScreenImage::kCellHeight; ++y) {
        std::uint64_t dots;
        std::memcpy(&dots, pixels + y * ScreenImage::kWidth + left, sizeof dots);
        if (dots != allFirst) return std::nullopt;
    }
    return first;
}

// The colour of each attribute on this screen, worked out once a frame.
using AttributeColours = std::array<TerminalColour, 16>;

AttributeColours attributeColours(const ScreenImage& screen) {
    AttributeColours colours;
    for (std::uint8_t attribute = 0; attribute < 16; ++attribute) {
        colours[attribute] = screen.mode == DisplayMode::Text
                                 ? textModeColour(attribute)
                                 : registerColour(screen.registers[attribute]);
    }
    return colours;
}

bool isBlankCode(std::uint8_t code) {
    return code == 0 || code == ' ' || code == 255;
}

constexpr std::size_t cellIndex(int row, int column) {
    return ScreenImage::cellIndex(row, column);
}

std::uint16_t bit(std::uint8_t attribute) {
    return std::uint16_t(1u << (attribute & 0x0F));
}

void composeCell(const ScreenImage& screen, CellFrame& frame, int row, int column) {
    const Cell& source = screen.cell(row, column);
    DrawnCell cell;
    cell.character = isBlankCode(source.character) ? ' ' : source.character;
    cell.foreground = frame.colours[source.attribute & 0x0F];
    std::uint16_t shown = bit(source.attribute);
    if (screen.mode == DisplayMode::Graphics) {
        const auto fill = uniformAttribute(screen, row, column);
        if (fill && *fill != 0) {
            cell.character = ' ';
            cell.background = frame.colours[*fill & 0x0F];
            shown |= bit(*fill);
        }
    }
    frame.cells[cellIndex(row, column)] = cell;
    frame.attributesShown[cellIndex(row, column)] = shown;
}

bool isOnFrame(const CursorMark& mark, const CellFrame& frame) {
    return mark.shown && mark.row >= 1 && mark.row <= frame.rows && mark.column >= 1 &&
           mark.column <= ScreenImage::kColumns;
}

void applyCursorMark(const CursorMark& mark, CellFrame& frame) {
    if (!isOnFrame(mark, frame)) return;
    DrawnCell& cell = frame.cells[cellIndex(mark.row, mark.column)];
    const TerminalColour colour = frame.colours[mark.attribute & 0x0F];
    if (mark.lowerHalf) {
        cell.character = kLowerHalfBlock;
        cell.foreground = colour;
    } else {
        cell.foreground = TerminalColour{};
        cell.background = colour;
    }
    frame.attributesShown[cellIndex(mark.row, mark.column)] |= bit(mark.attribute);
}

// A bare blank shows no glyph, so its colour is its background's: nothing to tell apart.
void settleBlank(DrawnCell& cell) {
    if (cell.isBareBlank()) cell.foreground = cell.background;
}

int frameRows(const ScreenImage& screen) {
    return screen.rows < 1
               ? 1
               : (screen.rows > ScreenImage::kMaxRows ? ScreenImage::kMaxRows : screen.rows);
}

}  // namespace

CellFrame composeFrame(const ScreenImage& screen) {
    CellFrame frame;
    frame.rows = frameRows(screen);
    const auto count = static_cast<std::size_t>(frame.rows * ScreenImage::kColumns);
    frame.cells.resize(count);
    frame.attributesShown.resize(count);
    frame.colours = attributeColours(screen);
    frame.mode = screen.mode;
    frame.mark = screen.cursorMark;
    for (int row = 1; row <= frame.rows; ++row) {
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            composeCell(screen, frame, row, column);
        }
    }
    applyCursorMark(screen.cursorMark, frame);
    for (DrawnCell& cell : frame.cells) settleBlank(cell);
    return frame;
}

void updateFrame(CellFrame& frame, const ScreenImage& screen, const Damage& damage) {
    if (frame.cells.empty() || damage.modeChanged || frame.mode != screen.mode ||
        frame.rows != frameRows(screen)) {
        frame = composeFrame(screen);
        return;
    }
    const AttributeColours colours = attributeColours(screen);
    std::uint16_t recoloured = 0;
    for (std::uint8_t attribute = 0; attribute < 16; ++attribute) {
        if (colours[attribute] != frame.colours[attribute]) recoloured |= bit(attribute);
    }
    frame.colours = colours;

    const bool damaged = damage.any && damage.x0 <= damage.x1 && damage.y0 <= damage.y1;
    const int firstRow = damaged ? damage.y0 / ScreenImage::kCellHeight + 1 : 1;
    const int lastRow = damaged ? damage.y1 / ScreenImage::kCellHeight + 1 : 0;
    const int firstColumn = damaged ? damage.x0 / ScreenImage::kCellWidth + 1 : 1;
    const int lastColumn = damaged ? damage.x1 / ScreenImage::kCellWidth + 1 : 0;
    const CursorMark& oldMark = frame.mark;
    auto isMarkCell = [](const CursorMark& mark, int row, int column) {
        return mark.shown && mark.row == row && mark.column == column;
    };
    for (int row = 1; row <= frame.rows; ++row) {
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            const bool inDamage =
                row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
            if (!inDamage && (frame.attributesShown[cellIndex(row, column)] & recoloured) == 0 &&
                !isMarkCell(oldMark, row, column) && !isMarkCell(screen.cursorMark, row, column)) {
                continue;
            }
            composeCell(screen, frame, row, column);
            if (isMarkCell(screen.cursorMark, row, column))
                applyCursorMark(screen.cursorMark, frame);
            settleBlank(frame.cells[cellIndex(row, column)]);
        }
    }
    frame.mark = screen.cursorMark;
}

}  // namespace krombix
