// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include <algorithm>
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

}  // namespace

std::vector<std::uint32_t> drawWindowIcon(int size) {
    if (size <= 0) return {};
    const int margin = size / 16;
    const int plate = size - 2 * margin;
    const int gap = std::max(1, size / 32);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    for (int y = margin; y < margin + plate; ++y) {
        const std::optional<int> row = cellAt(y - margin, plate, gap);
        for (int x = margin; x < margin + plate; ++x) {
            const std::optional<int> column = cellAt(x - margin, plate, gap);
            const Rgb6 colour =
                row && column
                    ? kStandardRegisters[static_cast<std::size_t>(*row * kCellsPerSide + *column)]
                    : kPlate;
            pixels[static_cast<std::size_t>(y) * size + x] = opaque(colour);
        }
    }
    return pixels;
}

}  // namespace krombix
