#include "platform/web/canvas_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/vga_font.h"

namespace krombix {

namespace {

constexpr int kBlockWidth = ScreenImage::kCellWidth;
constexpr int kBlockHeight = ScreenImage::kCellHeight;
constexpr int kTextHeight = ScreenImage::kTextRows * ScreenImage::kCellHeight;

constexpr std::uint32_t toColour(Rgb6 level) {
    return std::uint32_t{toScreenLevel(level.red & 63)} << 16 |
           std::uint32_t{toScreenLevel(level.green & 63)} << 8 | toScreenLevel(level.blue & 63);
}

bool isMarked(const CursorMark& mark, int row, int column, int line) {
    if (!mark.shown || mark.row != row || mark.column != column) return false;
    return !mark.lowerHalf || line >= ScreenImage::kCellHeight / 2;
}

// Runs of changed blocks along each block row, with runs of the same columns in the rows
// below joined into one rectangle.
std::vector<PixelRect> rectsOfBlocks(
    const std::vector<std::array<bool, ScreenImage::kColumns>>& changed) {
    std::vector<PixelRect> rects;
    std::vector<PixelRect> open;  // rectangles that reached the row above
    for (std::size_t row = 0; row < changed.size(); ++row) {
        std::vector<PixelRect> runs;
        for (int column = 0; column < ScreenImage::kColumns;) {
            if (!changed[row][static_cast<std::size_t>(column)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < ScreenImage::kColumns && changed[row][static_cast<std::size_t>(end)])
                ++end;
            runs.push_back({column * kBlockWidth, static_cast<int>(row) * kBlockHeight,
                            (end - column) * kBlockWidth, kBlockHeight});
            column = end;
        }
        std::vector<PixelRect> stillOpen;
        for (PixelRect run : runs) {
            auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& r) {
                return r.x == run.x && r.width == run.width;
            });
            if (above != open.end()) {
                run.y = above->y;
                run.height += above->height;
                open.erase(above);
            }
            stillOpen.push_back(run);
        }
        rects.insert(rects.end(), open.begin(), open.end());
        open = std::move(stillOpen);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    return rects;
}

}  // namespace

CanvasFrame::CanvasFrame()
    : rgba_(static_cast<std::size_t>(kWidth * kHeight * kBytesPerPixel), 0),
      convertedPixels_(static_cast<std::size_t>(kWidth * kHeight), 0) {
    for (std::size_t alpha = 3; alpha < rgba_.size(); alpha += kBytesPerPixel) rgba_[alpha] = 255;
}

void CanvasFrame::setPixel(int x, int y, std::uint32_t colour) {
    std::uint8_t* to = &rgba_[ScreenImage::pixelIndex(x, y) * kBytesPerPixel];
    to[0] = static_cast<std::uint8_t>(colour >> 16);
    to[1] = static_cast<std::uint8_t>(colour >> 8);
    to[2] = static_cast<std::uint8_t>(colour);
}

std::vector<PixelRect> CanvasFrame::update(const ScreenImage& screen, const Damage& damage) {
    std::vector<PixelRect> rects =
        screen.mode == DisplayMode::Graphics ? updateGraphics(screen, damage) : convertText(screen);
    converted_ = true;
    mode_ = screen.mode;
    return rects;
}

void CanvasFrame::loadColours(const ScreenImage& screen) {
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i] = toColour(screen.registers[i]);
}

std::uint16_t CanvasFrame::changedColours(const ScreenImage& screen) const {
    std::uint16_t changed = 0;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        if (colours_[i] != toColour(screen.registers[i])) changed |= std::uint16_t(1u << i);
    }
    return changed;
}

bool CanvasFrame::blockDiffers(const ScreenImage& screen, int blockRow, int blockColumn) const {
    const int x0 = blockColumn * kBlockWidth;
    for (int y = blockRow * kBlockHeight; y < (blockRow + 1) * kBlockHeight; ++y) {
        const std::size_t at = ScreenImage::pixelIndex(x0, y);
        if (std::memcmp(&screen.pixels[at], &convertedPixels_[at], kBlockWidth) != 0) return true;
    }
    return false;
}

void CanvasFrame::convertBlock(const ScreenImage& screen, int blockRow, int blockColumn) {
    const int x0 = blockColumn * kBlockWidth;
    std::uint16_t attributes = 0;
    for (int y = blockRow * kBlockHeight; y < (blockRow + 1) * kBlockHeight; ++y) {
        for (int x = x0; x < x0 + kBlockWidth; ++x) {
            const std::size_t at = ScreenImage::pixelIndex(x, y);
            const std::uint8_t attribute = screen.pixels[at] & 15;
            convertedPixels_[at] = screen.pixels[at];
            attributes |= std::uint16_t(1u << attribute);
            setPixel(x, y, colours_[attribute]);
        }
    }
    blockAttributes_[static_cast<std::size_t>(blockRow * kBlockColumns + blockColumn)] = attributes;
}

std::vector<PixelRect> CanvasFrame::convertWholeGraphics(const ScreenImage& screen) {
    loadColours(screen);
    for (int blockRow = 0; blockRow < kBlockRows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < kBlockColumns; ++blockColumn) {
            convertBlock(screen, blockRow, blockColumn);
        }
    }
    return {{0, 0, kWidth, kHeight}};
}

// A block is converted again when its pixels changed or it shows a colour whose register did.
std::vector<PixelRect> CanvasFrame::updateGraphics(const ScreenImage& screen,
                                                   const Damage& damage) {
    if (!converted_ || mode_ != DisplayMode::Graphics || damage.modeChanged) {
        return convertWholeGraphics(screen);
    }
    const std::uint16_t recoloured = changedColours(screen);
    if (recoloured != 0) loadColours(screen);
    const bool damaged = damage.any && damage.x0 <= damage.x1 && damage.y0 <= damage.y1;
    const int firstColumn = damaged ? std::max(damage.x0, 0) / kBlockWidth : 0;
    const int lastColumn = damaged ? std::min(damage.x1, kWidth - 1) / kBlockWidth : -1;
    const int firstRow = damaged ? std::max(damage.y0, 0) / kBlockHeight : 0;
    const int lastRow = damaged ? std::min(damage.y1, kHeight - 1) / kBlockHeight : -1;

    std::vector<BlockRow> changed(kBlockRows, BlockRow{});
    bool any = false;
    for (int blockRow = 0; blockRow < kBlockRows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < kBlockColumns; ++blockColumn) {
            const auto block = static_cast<std::size_t>(blockRow * kBlockColumns + blockColumn);
            const bool inDamage = blockRow >= firstRow && blockRow <= lastRow &&
                                  blockColumn >= firstColumn && blockColumn <= lastColumn;
            const bool showsRecoloured = (blockAttributes_[block] & recoloured) != 0;
            if (!showsRecoloured && !(inDamage && blockDiffers(screen, blockRow, blockColumn))) {
                continue;
            }
            convertBlock(screen, blockRow, blockColumn);
            changed[static_cast<std::size_t>(blockRow)][static_cast<std::size_t>(blockColumn)] =
                true;
            any = true;
        }
    }
    return any ? rectsOfBlocks(changed) : std::vector<PixelRect>{};
}

// Text mode has no pixels of its own; it is drawn whole, which happens only at the end.
std::vector<PixelRect> CanvasFrame::convertText(const ScreenImage& screen) {
    const std::uint32_t markInk = toColour(kStandardRegisters[screen.cursorMark.attribute & 15]);
    for (int row = 1; row <= ScreenImage::kTextRows; ++row) {
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const std::uint32_t ink = toColour(kStandardRegisters[cell.attribute & 15]);
            const std::uint32_t paper = toColour(kStandardRegisters[(cell.attribute >> 4) & 7]);
            const int x0 = (column - 1) * ScreenImage::kCellWidth;
            const int y0 = (row - 1) * ScreenImage::kCellHeight;
            for (int line = 0; line < ScreenImage::kCellHeight; ++line) {
                const std::uint8_t bits =
                    kVgaFont8x16[static_cast<std::size_t>(cell.character * 16 + line)];
                const bool marked = isMarked(screen.cursorMark, row, column, line);
                for (int bit = 0; bit < ScreenImage::kCellWidth; ++bit) {
                    const bool on = (bits & (0x80 >> bit)) != 0;
                    setPixel(x0 + bit, y0 + line,
                             marked ? (on ? paper : markInk) : (on ? ink : paper));
                }
            }
        }
    }
    for (int y = kTextHeight; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) setPixel(x, y, 0);
    }
    return {{0, 0, kWidth, kHeight}};
}

}  // namespace krombix
