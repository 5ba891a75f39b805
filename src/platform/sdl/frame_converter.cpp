#include "platform/sdl/frame_converter.h"

#include <algorithm>
#include <optional>

namespace krombix {

namespace {

constexpr std::uint32_t toPixel(Rgb6 level) {
    return 0xFF000000u | std::uint32_t{toScreenLevel(level.red & 63)} << 16 |
           std::uint32_t{toScreenLevel(level.green & 63)} << 8 | toScreenLevel(level.blue & 63);
}

bool sameMark(const CursorMark& a, const CursorMark& b) {
    if (!a.shown && !b.shown) return true;
    return a.shown == b.shown && a.row == b.row && a.column == b.column &&
           a.lowerHalf == b.lowerHalf && a.attribute == b.attribute;
}

// Text mode has no pixels of its own, so the line editor's mark is drawn here.
struct PixelBox {
    int x0, y0, x1, y1;
};

// The pixels the mark covers, or nothing when it is hidden or off the grid.
std::optional<PixelBox> markBox(const CursorMark& mark) {
    if (!mark.shown || mark.row < 1 || mark.row > ScreenImage::kTextRows || mark.column < 1 ||
        mark.column > ScreenImage::kColumns) {
        return std::nullopt;
    }
    int x0 = (mark.column - 1) * ScreenImage::kCellWidth;
    int y0 = (mark.row - 1) * ScreenImage::kCellHeight;
    int top = mark.lowerHalf ? y0 + ScreenImage::kCellHeight / 2 : y0;
    return PixelBox{x0, top, x0 + ScreenImage::kCellWidth - 1, y0 + ScreenImage::kCellHeight - 1};
}

}  // namespace

FrameConverter::FrameConverter(const Font8x16& font)
    : font_(font), frame_(static_cast<std::size_t>(kWidth * ScreenImage::kHeight), 0xFF000000u) {}

RowSpan FrameConverter::convert(const ScreenImage& screen, const Damage& damage) {
    const bool textChanged =
        damage.any || !converted_ || mode_ != screen.mode || !sameMark(mark_, screen.cursorMark);
    RowSpan span = screen.mode == DisplayMode::Graphics ? convertGraphics(screen, damage)
                   : textChanged                        ? convertText(screen)
                                                        : RowSpan{};
    converted_ = true;
    mode_ = screen.mode;
    mark_ = screen.cursorMark;
    return span;
}

void FrameConverter::loadRegisters(const ScreenImage& screen) {
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i] = toPixel(screen.registers[i]);
}

void FrameConverter::convertPixels(const ScreenImage& screen, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* from = &screen.pixels[static_cast<std::size_t>(y * kWidth + x0)];
        std::uint32_t* to = &frame_[static_cast<std::size_t>(y * kWidth + x0)];
        for (int x = x0; x <= x1; ++x) *to++ = colours_[*from++ & 15];
    }
}

// The console paints the line editor's mark into the pixels; only the damage counts here.
RowSpan FrameConverter::convertGraphics(const ScreenImage& screen, const Damage& damage) {
    height_ = ScreenImage::kHeight;
    if (!converted_ || mode_ != DisplayMode::Graphics || damage.modeChanged ||
        damage.registersChanged) {
        loadRegisters(screen);
        convertPixels(screen, 0, 0, kWidth - 1, ScreenImage::kHeight - 1);
        return {0, ScreenImage::kHeight};
    }
    if (!damage.any || damage.x1 < damage.x0) return {};
    const int x0 = std::max(damage.x0, 0), x1 = std::min(damage.x1, kWidth - 1);
    const int y0 = std::max(damage.y0, 0), y1 = std::min(damage.y1, ScreenImage::kHeight - 1);
    if (x0 > x1 || y0 > y1) return {};
    convertPixels(screen, x0, y0, x1, y1);
    return {y0, y1 - y0 + 1};
}

RowSpan FrameConverter::convertText(const ScreenImage& screen) {
    height_ = kTextHeight;
    const auto mark = markBox(screen.cursorMark);
    for (int row = 1; row <= ScreenImage::kTextRows; ++row) {
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const int x0 = (column - 1) * ScreenImage::kCellWidth;
            const int y0 = (row - 1) * ScreenImage::kCellHeight;
            const std::uint32_t ink = toPixel(kStandardRegisters[cell.attribute & 15]);
            const std::uint32_t paper = toPixel(kStandardRegisters[(cell.attribute >> 4) & 7]);
            const std::uint32_t markInk =
                toPixel(kStandardRegisters[screen.cursorMark.attribute & 15]);
            for (int line = 0; line < ScreenImage::kCellHeight; ++line) {
                std::uint8_t bits = font_[static_cast<std::size_t>(cell.character * 16 + line)];
                const bool marked =
                    mark && x0 == mark->x0 && y0 + line >= mark->y0 && y0 + line <= mark->y1;
                std::uint32_t* to = &frame_[static_cast<std::size_t>((y0 + line) * kWidth + x0)];
                for (int bit = 0; bit < ScreenImage::kCellWidth; ++bit) {
                    const bool on = (bits & (0x80 >> bit)) != 0;
                    *to++ = marked ? (on ? paper : markInk) : (on ? ink : paper);
                }
            }
        }
    }
    return {0, kTextHeight};
}

}  // namespace krombix
