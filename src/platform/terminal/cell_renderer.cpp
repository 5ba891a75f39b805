// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/cell_renderer.h"

#include <algorithm>

#include "platform/terminal/terminal_glyphs.h"

namespace krombix {

namespace {

constexpr const char* kEscape = "\x1b[";

void appendParameter(std::string& parameters, const std::string& parameter) {
    if (!parameters.empty()) parameters += ';';
    parameters += parameter;
}

}  // namespace

void CellRenderer::setTerminalSize(int columns, int rows) {
    terminalColumns_ = std::max(columns, 0);
    terminalRows_ = std::max(rows, 0);
}

std::string CellRenderer::render(const CellFrame& frame) {
    const bool whole = !drawn_ || drawn_->rows != frame.rows;
    std::string out;
    if (whole) startWholeFrame(out);
    const int rows = std::min(frame.rows, terminalRows_);
    const int columns = std::min(ScreenImage::kColumns, terminalColumns_);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const DrawnCell& cell = frame.at(row, column);
            if (whole || cell != drawn_->at(row, column)) drawCell(out, row, column, cell);
        }
    }
    drawn_ = frame;
    return out;
}

std::string CellRenderer::redraw() {
    if (!drawn_) return {};
    CellFrame frame = std::move(*drawn_);
    drawn_.reset();
    return render(frame);
}

void CellRenderer::startWholeFrame(std::string& out) {
    const TerminalColour black{};
    pen_ = Pen{};
    pen_.background = backgroundParameters(black, depth_);
    out += std::string(kEscape) + "0;" + *pen_.background + "m" + kEscape + "H" + kEscape + "2J";
    cursor_ = Position{1, 1};
}

void CellRenderer::drawCell(std::string& out, int row, int column, const DrawnCell& cell) {
    if (cursor_ != Position{row, column}) {
        out += kEscape + std::to_string(row) + ';' + std::to_string(column) + 'H';
    }
    selectPen(out, cell);
    out += cellGlyphUtf8(cell.character);
    const bool advancesSafely = glyphIsSurelyNarrow(cell.character) && column < terminalColumns_;
    cursor_ = advancesSafely ? std::optional<Position>(Position{row, column + 1}) : std::nullopt;
}

void CellRenderer::selectPen(std::string& out, const DrawnCell& cell) {
    std::string parameters;
    if (cell.underline != pen_.underline) {
        appendParameter(parameters, cell.underline ? "4" : "24");
        pen_.underline = cell.underline;
    }
    if (!cell.isBareBlank()) {
        std::string foreground = foregroundParameters(cell.foreground, depth_);
        if (foreground != pen_.foreground) {
            appendParameter(parameters, foreground);
            pen_.foreground = std::move(foreground);
        }
    }
    std::string background = backgroundParameters(cell.background, depth_);
    if (background != pen_.background) {
        appendParameter(parameters, background);
        pen_.background = std::move(background);
    }
    if (!parameters.empty()) out += kEscape + parameters + 'm';
}

}  // namespace krombix
