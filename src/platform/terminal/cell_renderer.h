// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/terminal/cell_frame.h"
#include "platform/terminal/terminal_colours.h"

namespace krombix {

// Turns frames into terminal output, rewriting only the cells that changed since the last
// frame. It assumes nobody else writes to the terminal in between.
class CellRenderer {
public:
    explicit CellRenderer(ColourDepth depth) : depth_(depth) {}

    // Cells beyond the terminal's size are not drawn.
    void setTerminalSize(int columns, int rows);
    // The bytes that turn the last frame into this one; empty when nothing changed.
    std::string render(const CellFrame& frame);
    // The whole last frame again, after a resize or when the terminal's content was lost.
    std::string redraw();
    // The next frame is drawn whole.
    void forgetTerminal() { drawn_.reset(); }
    // Colours from now on in this form; `redraw` then draws every cell in it.
    void setDepth(ColourDepth depth) {
        depth_ = depth;
        codes_ = {};
    }

private:
    struct Pen {
        std::optional<ColourCode> foreground, background;
    };
    // The codes of the colours last drawn: a frame has at most 16, and finding the nearest
    // indexed colour for every cell would cost more than the cell's bytes.
    struct KnownCode {
        TerminalColour colour;
        ColourCode code = 0;
        bool known = false;
    };
    struct Position {
        int row = 0, column = 0;
        bool operator==(const Position&) const = default;
    };

    void startWholeFrame(std::string& out);
    void drawCell(std::string& out, int row, int column, const DrawnCell& cell);
    void selectPen(std::string& out, const DrawnCell& cell);
    ColourCode codeOf(TerminalColour colour);

    ColourDepth depth_;
    int terminalColumns_ = ScreenImage::kColumns;
    int terminalRows_ = ScreenImage::kMaxRows;
    std::optional<CellFrame> drawn_;
    Pen pen_;
    std::optional<Position> cursor_;
    std::array<KnownCode, 16> codes_{};
    std::size_t nextCode_ = 0;
};

}  // namespace krombix
