#include "platform/terminal/cell_frame.h"

#include <optional>

namespace krombix {

namespace {

// The attribute that fills all 128 pixels of a cell, if one does.
std::optional<std::uint8_t> uniformAttribute(const ScreenImage& screen, int row, int column) {
    const int left = (column - 1) * ScreenImage::kCellWidth;
    const int top = (row - 1) * ScreenImage::kCellHeight;
    const std::uint8_t first = screen.pixel(left, top);
    for (int y = top; y < top + ScreenImage::kCellHeight; ++y) {
        for (int x = left; x < left + ScreenImage::kCellWidth; ++x) {
            if (screen.pixel(x, y) != first) return std::nullopt;
        }
    }
    return first;
}

TerminalColour attributeColour(const ScreenImage& screen, std::uint8_t attribute) {
    if (screen.mode == DisplayMode::Text) return textModeColour(attribute);
    return registerColour(screen.registers[attribute & 0x0F]);
}

bool isBlankCode(std::uint8_t code) {
    return code == 0 || code == ' ' || code == 255;
}

DrawnCell composeCell(const ScreenImage& screen, int row, int column) {
    const Cell& source = screen.cell(row, column);
    DrawnCell cell;
    cell.character = isBlankCode(source.character) ? ' ' : source.character;
    cell.foreground = attributeColour(screen, source.attribute);
    if (screen.mode == DisplayMode::Graphics) {
        const auto fill = uniformAttribute(screen, row, column);
        if (fill && *fill != 0) {
            cell.character = ' ';
            cell.background = attributeColour(screen, *fill);
        }
    }
    return cell;
}

void applyCursorMark(const CursorMark& mark, const ScreenImage& screen, CellFrame& frame) {
    if (!mark.shown || mark.row < 1 || mark.row > frame.rows || mark.column < 1 ||
        mark.column > ScreenImage::kColumns) {
        return;
    }
    DrawnCell& cell = frame.cells[static_cast<std::size_t>((mark.row - 1) * ScreenImage::kColumns +
                                                           (mark.column - 1))];
    const TerminalColour colour = attributeColour(screen, mark.attribute);
    if (mark.lowerHalf) {
        cell.underline = true;
        cell.foreground = colour;
    } else {
        cell.foreground = TerminalColour{};
        cell.background = colour;
    }
}

}  // namespace

CellFrame composeFrame(const ScreenImage& screen) {
    CellFrame frame;
    frame.rows = screen.rows < 1
                     ? 1
                     : (screen.rows > ScreenImage::kMaxRows ? ScreenImage::kMaxRows : screen.rows);
    frame.cells.reserve(static_cast<std::size_t>(frame.rows * ScreenImage::kColumns));
    for (int row = 1; row <= frame.rows; ++row) {
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            frame.cells.push_back(composeCell(screen, row, column));
        }
    }
    applyCursorMark(screen.cursorMark, screen, frame);
    for (DrawnCell& cell : frame.cells) {
        if (cell.isBareBlank()) cell.foreground = cell.background;
    }
    return frame;
}

}  // namespace krombix
