// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame/frame_converter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace krombix {

namespace {

constexpr std::uint32_t packPixel(PixelOrder order, std::uint32_t red, std::uint32_t green,
                                  std::uint32_t blue) {
    constexpr std::uint32_t alpha = 0xFF;
    if (order == PixelOrder::Argb32) return alpha << 24 | red << 16 | green << 8 | blue;
    if constexpr (std::endian::native == std::endian::little) {
        return alpha << 24 | blue << 16 | green << 8 | red;
    } else {
        return red << 24 | green << 16 | blue << 8 | alpha;
    }
}

// Two hidden marks look the same wherever they were.
bool sameMark(const CursorMark& a, const CursorMark& b) {
    return (!a.shown && !b.shown) || a == b;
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

FrameConverter::FrameConverter(PixelOrder order, const Font8x16& font)
    : order_(order),
      font_(font),
      frame_(static_cast<std::size_t>(kWidth * kHeight), packPixel(order, 0, 0, 0)) {}

std::uint32_t FrameConverter::toPixel(Rgb6 level) const {
    return packPixel(order_, toScreenLevel(level.red & 63), toScreenLevel(level.green & 63),
                     toScreenLevel(level.blue & 63));
}

ChangedBlocks FrameConverter::convert(const ScreenImage& screen, const Damage& damage) {
    const bool textChanged =
        damage.any || !converted_ || mode_ != screen.mode || !sameMark(mark_, screen.cursorMark);
    ChangedBlocks changed = screen.mode == DisplayMode::Graphics ? convertGraphics(screen, damage)
                            : textChanged                        ? convertText(screen)
                                                                 : ChangedBlocks{};
    converted_ = true;
    mode_ = screen.mode;
    mark_ = screen.cursorMark;
    return changed;
}

void FrameConverter::loadRegisters(const ScreenImage& screen) {
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i] = toPixel(screen.registers[i]);
}

std::uint16_t FrameConverter::changedColours(const ScreenImage& screen) const {
    std::uint16_t changed = 0;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        if (colours_[i] != toPixel(screen.registers[i])) changed |= std::uint16_t(1u << i);
    }
    return changed;
}

namespace {

constexpr int kBlockWidth = ScreenImage::kCellWidth;
constexpr int kBlockHeight = ScreenImage::kCellHeight;

constexpr std::size_t pixelIndex(int x, int y) {
    return ScreenImage::pixelIndex(x, y);
}

}  // namespace

bool FrameConverter::blockDiffers(const ScreenImage& screen, int blockRow, int blockColumn) const {
    const int x0 = blockColumn * kBlockWidth;
    for (int y = blockRow * kBlockHeight; y < (blockRow + 1) * kBlockHeight; ++y) {
        if (std::memcmp(&screen.pixels[pixelIndex(x0, y)], &convertedPixels_[pixelIndex(x0, y)],
                        kBlockWidth) != 0) {
            return true;
        }
    }
    return false;
}

void FrameConverter::convertBlock(const ScreenImage& screen, int blockRow, int blockColumn) {
    const int x0 = blockColumn * kBlockWidth;
    std::uint16_t attributes = 0;
    for (int y = blockRow * kBlockHeight; y < (blockRow + 1) * kBlockHeight; ++y) {
        const std::uint8_t* from = &screen.pixels[pixelIndex(x0, y)];
        std::memcpy(&convertedPixels_[pixelIndex(x0, y)], from, kBlockWidth);
        std::uint32_t* to = &frame_[pixelIndex(x0, y)];
        for (int x = 0; x < kBlockWidth; ++x) {
            const std::uint8_t attribute = from[x] & 15;
            attributes |= std::uint16_t(1u << attribute);
            to[x] = colours_[attribute];
        }
    }
    blockAttributes_[static_cast<std::size_t>(blockRow * kBlockColumns + blockColumn)] = attributes;
}

// A block of one attribute only (the inside of the colour window) takes its new colour whole.
bool FrameConverter::recolourUniformBlock(int blockRow, int blockColumn) {
    const std::uint16_t attributes =
        blockAttributes_[static_cast<std::size_t>(blockRow * kBlockColumns + blockColumn)];
    if (!std::has_single_bit(attributes)) return false;
    const std::uint32_t colour = colours_[static_cast<std::size_t>(std::countr_zero(attributes))];
    const int x0 = blockColumn * kBlockWidth;
    for (int y = blockRow * kBlockHeight; y < (blockRow + 1) * kBlockHeight; ++y) {
        std::fill_n(&frame_[pixelIndex(x0, y)], kBlockWidth, colour);
    }
    return true;
}

ChangedBlocks FrameConverter::convertWholeScreen(const ScreenImage& screen) {
    loadRegisters(screen);
    convertedPixels_.resize(screen.pixels.size());
    for (int blockRow = 0; blockRow < kBlockRows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < kBlockColumns; ++blockColumn) {
            convertBlock(screen, blockRow, blockColumn);
        }
    }
    ChangedBlocks changed;
    changed.addAll();
    return changed;
}

// The console paints the line editor's mark into the pixels; only the damage counts here.
// A block is converted again when its pixels changed or it shows a colour whose register did.
ChangedBlocks FrameConverter::convertGraphics(const ScreenImage& screen, const Damage& damage) {
    height_ = kHeight;
    if (!converted_ || mode_ != DisplayMode::Graphics || damage.modeChanged) {
        return convertWholeScreen(screen);
    }
    const std::uint16_t recoloured = damage.registersChanged ? changedColours(screen) : 0;
    if (recoloured != 0) loadRegisters(screen);
    const bool damaged = damage.any && damage.x0 <= damage.x1 && damage.y0 <= damage.y1;
    const int firstColumn = damaged ? std::max(damage.x0, 0) / kBlockWidth : 0;
    const int lastColumn = damaged ? std::min(damage.x1, kWidth - 1) / kBlockWidth : -1;
    const int firstRow = damaged ? std::max(damage.y0, 0) / kBlockHeight : 0;
    const int lastRow = damaged ? std::min(damage.y1, kHeight - 1) / kBlockHeight : -1;

    ChangedBlocks changed;
    for (int blockRow = 0; blockRow < kBlockRows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < kBlockColumns; ++blockColumn) {
            const bool inDamage = blockRow >= firstRow && blockRow <= lastRow &&
                                  blockColumn >= firstColumn && blockColumn <= lastColumn;
            const auto block = static_cast<std::size_t>(blockRow * kBlockColumns + blockColumn);
            const bool showsRecoloured = (blockAttributes_[block] & recoloured) != 0;
            const bool differs = inDamage && blockDiffers(screen, blockRow, blockColumn);
            if (!showsRecoloured && !differs) continue;
            if (differs || !recolourUniformBlock(blockRow, blockColumn)) {
                convertBlock(screen, blockRow, blockColumn);
            }
            changed.add(blockRow, blockColumn);
        }
    }
    return changed;
}

// Text mode has no pixels of its own; it is drawn whole, over black below its rows.
ChangedBlocks FrameConverter::convertText(const ScreenImage& screen) {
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
    clearBelowText();
    ChangedBlocks changed;
    changed.addAll();
    return changed;
}

void FrameConverter::clearBelowText() {
    std::fill(frame_.begin() + kWidth * kTextHeight, frame_.end(), packPixel(order_, 0, 0, 0));
}

}  // namespace krombix
