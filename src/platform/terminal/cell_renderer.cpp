// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/cell_renderer.h"

#include <algorithm>
#include <charconv>

#include "platform/terminal/terminal_glyphs.h"

namespace krombix {

namespace {

constexpr std::string_view kEscape = "\x1b[";

void appendNumber(std::string& out, int value) {
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

// Parameters of one SGR sequence, opened at the first.
class SgrParameters {
public:
    explicit SgrParameters(std::string& out) : out_(out) {}
    ~SgrParameters() {
        if (opened_) out_ += 'm';
    }
    SgrParameters(const SgrParameters&) = delete;
    SgrParameters& operator=(const SgrParameters&) = delete;

    std::string& next() {
        out_ += opened_ ? ";" : kEscape;
        opened_ = true;
        return out_;
    }

private:
    std::string& out_;
    bool opened_ = false;
};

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
    pen_.background = codeOf(black);
    out += kEscape;
    out += "0;";
    appendColourParameters(out, ColourLayer::Background, *pen_.background);
    out += 'm';
    out += kEscape;
    out += 'H';
    out += kEscape;
    out += "2J";
    cursor_ = Position{1, 1};
}

void CellRenderer::drawCell(std::string& out, int row, int column, const DrawnCell& cell) {
    if (cursor_ != Position{row, column}) {
        out += kEscape;
        appendNumber(out, row);
        out += ';';
        appendNumber(out, column);
        out += 'H';
    }
    selectPen(out, cell);
    out += cellGlyphUtf8(cell.character);
    const bool advancesSafely = glyphIsSurelyNarrow(cell.character) && column < terminalColumns_;
    cursor_ = advancesSafely ? std::optional<Position>(Position{row, column + 1}) : std::nullopt;
}

void CellRenderer::selectPen(std::string& out, const DrawnCell& cell) {
    SgrParameters parameters(out);
    if (!cell.isBareBlank()) {
        const ColourCode foreground = codeOf(cell.foreground);
        if (foreground != pen_.foreground) {
            appendColourParameters(parameters.next(), ColourLayer::Foreground, foreground);
            pen_.foreground = foreground;
        }
    }
    const ColourCode background = codeOf(cell.background);
    if (background != pen_.background) {
        appendColourParameters(parameters.next(), ColourLayer::Background, background);
        pen_.background = background;
    }
}

ColourCode CellRenderer::codeOf(TerminalColour colour) {
    for (const KnownCode& known : codes_) {
        if (known.known && known.colour == colour) return known.code;
    }
    KnownCode& slot = codes_[nextCode_];
    nextCode_ = (nextCode_ + 1) % codes_.size();
    slot = KnownCode{colour, colourCode(colour, depth_), true};
    return slot.code;
}

}  // namespace krombix
