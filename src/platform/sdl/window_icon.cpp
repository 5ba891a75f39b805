// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include <algorithm>
#include <numbers>
#include <optional>

#include "machine/screen_image.h"

namespace krombix {

namespace {

constexpr int kCellsPerSide = 4;
// Darker than dark grey and lighter than black, so that both cells show on it.
constexpr Rgb6 kPlate{10, 10, 10};

std::uint32_t opaque(Rgb6 colour) {
    return 0xFF000000u | std::uint32_t{toScreenLevel(colour.red)} << 16 |
           std::uint32_t{toScreenLevel(colour.green)} << 8 | toScreenLevel(colour.blue);
}

// Which cell an offset into the plate falls in, or nothing on a gap between cells.
std::optional<int> cellAt(int offset, int plate, int gap) {
    for (int cell = 0; cell < kCellsPerSide; ++cell) {
        const int start = gap + cell * (plate - gap) / kCellsPerSide;
        const int end = gap + (cell + 1) * (plate - gap) / kCellsPerSide - gap;
        if (offset >= start && offset < end) return cell;
    }
    return std::nullopt;
}

// The sixteen cells on the plate, which stands `plate` pixels wide at (`origin`, `origin`).
void drawPlate(std::vector<std::uint32_t>& pixels, int size, int origin, int plate) {
    const int gap = std::max(1, size / 32);
    for (int y = origin; y < origin + plate; ++y) {
        const std::optional<int> row = cellAt(y - origin, plate, gap);
        for (int x = origin; x < origin + plate; ++x) {
            const std::optional<int> column = cellAt(x - origin, plate, gap);
            const Rgb6 colour =
                row && column
                    ? kStandardRegisters[static_cast<std::size_t>(*row * kCellsPerSide + *column)]
                    : kPlate;
            pixels[static_cast<std::size_t>(y) * size + x] = opaque(colour);
        }
    }
}

}  // namespace

std::vector<std::uint32_t> drawWindowIcon(int size) {
    if (size <= 0) return {};
    const int margin = size / 16;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    drawPlate(pixels, size, margin, size - 2 * margin);
    return pixels;
}

std::vector<std::uint32_t> drawMaskableIcon(int size) {
    if (size <= 0) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, opaque(kPlate));
    // The square whose corners touch the safe circle (diameter 4/5 of the side), less a pixel.
    const int plate = static_cast<int>(size * 0.8 / std::numbers::sqrt2) - 1;
    drawPlate(pixels, size, (size - plate) / 2, plate);
    return pixels;
}

}  // namespace krombix
