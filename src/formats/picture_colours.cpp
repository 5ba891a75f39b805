// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/picture_colours.h"

#include <cstring>
#include <string>

#include "formats/colour_path.h"
#include "formats/median_cut.h"
#include "formats/palette_text.h"

namespace krombix {

namespace {

// Cubes of 4 x 4 x 4 colours: fine enough that a cube's pixels differ little from their mean.
constexpr int kCubeBits = 6;
constexpr int kCubeShift = 8 - kCubeBits;
constexpr std::size_t kCubes = std::size_t{1} << (3 * kCubeBits);
// Fewer than 256 cubes in use hold at most this many colours; past it, the cubes are enough.
constexpr std::size_t kMostSeen = 255 * (std::size_t{1} << (3 * kCubeShift)) + 1;
constexpr std::size_t kSeenSlots = 32768;  // a power of two, twice kMostSeen or more
static_assert(kSeenSlots >= 2 * kMostSeen);

std::uint32_t rgbOf(const std::uint8_t* pixel) {
    return std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
}

Rgb colourOf(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

std::size_t cubeOf(std::uint32_t rgb) {
    const std::uint32_t red = (rgb >> 16 & 0xFF) >> kCubeShift;
    const std::uint32_t green = (rgb >> 8 & 0xFF) >> kCubeShift;
    const std::uint32_t blue = (rgb & 0xFF) >> kCubeShift;
    return red << (2 * kCubeBits) | green << kCubeBits | blue;
}

std::size_t slotOf(std::uint32_t rgb) {
    return (rgb * 2654435761u) >> 17 & (kSeenSlots - 1);
}

}  // namespace

PictureColours::PictureColours(std::size_t width)
    : width_(width), cubes_(kCubes), seenSlots_(kSeenSlots) {}

void PictureColours::addRow(const std::uint8_t* rgba) {
    if (rows_ == 0) {
        firstRow_.assign(rgba, rgba + width_ * 4);
    } else if (rowsAlike_) {
        compareWithFirstRow(rgba);
    }
    ++rows_;
    for (std::size_t x = 0; x < width_; ++x, rgba += 4) {
        if (rgba[3] != 255) {
            if (rgba[3] == 0) {
                ++transparent_;
                continue;
            }
            ++partlyTransparent_;
        }
        const std::uint32_t rgb = rgbOf(rgba);
        CubeSums& cube = cubes_[cubeOf(rgb)];
        ++cube.count;
        cube.red += rgba[0];
        cube.green += rgba[1];
        cube.blue += rgba[2];
        if (seeing_) see(rgb);
    }
}

void PictureColours::compareWithFirstRow(const std::uint8_t* rgba) {
    rowsAlike_ = std::memcmp(rgba, firstRow_.data(), firstRow_.size()) == 0;
}

void PictureColours::see(std::uint32_t rgb) {
    if (rgb == lastRgb_) {
        ++seen_[lastIndex_].count;
        return;
    }
    std::size_t slot = slotOf(rgb);
    while (seenSlots_[slot] != 0 && seen_[seenSlots_[slot] - 1].rgb != rgb) {
        slot = (slot + 1) & (kSeenSlots - 1);
    }
    if (seenSlots_[slot] == 0) {
        if (seen_.size() == kMostSeen) {
            seeing_ = false;
            seen_ = {};
            seenSlots_ = {};
            return;
        }
        seen_.push_back({rgb, 0});
        seenSlots_[slot] = static_cast<std::uint32_t>(seen_.size());
    }
    lastRgb_ = rgb;
    lastIndex_ = seenSlots_[slot] - 1;
    ++seen_[lastIndex_].count;
}

Palette PictureColours::palette() const {
    if (rows_ == 0 || width_ == 0) raiseFormatError("the picture has no pixels");
    if (width_ == kTableSize && rowsAlike_) return stripPalette();
    if (rows_ * width_ == transparent_)
        raiseFormatError("every pixel of the picture is transparent");
    Palette palette = seeing_ && seen_.size() <= kTableSize ? seenPalette() : medianCutPalette();
    noteTransparency(palette);
    return palette;
}

Palette PictureColours::stripPalette() const {
    Palette palette;
    for (std::size_t x = 0; x < kTableSize; ++x) {
        palette.colours[x] = colourOf(rgbOf(&firstRow_[x * 4]));
    }
    if (transparent_ + partlyTransparent_ > 0) {
        palette.notes.push_back("a palette strip: its transparency is dropped");
    }
    return palette;
}

Palette PictureColours::seenPalette() const {
    Palette palette;
    for (std::size_t i = 0; i < seen_.size(); ++i) palette.colours[i] = colourOf(seen_[i].rgb);
    notePaletteSize(palette, seen_.size());
    return palette;
}

Palette PictureColours::medianCutPalette() const {
    std::vector<ColourCount> counts;
    std::size_t cubesUsed = 0;
    for (const CubeSums& cube : cubes_) cubesUsed += cube.count > 0 ? 1 : 0;
    if (cubesUsed >= kTableSize || !seeing_) {
        counts.reserve(cubesUsed);
        for (std::size_t i = 0; i < kCubes; ++i) {
            const CubeSums& cube = cubes_[i];
            if (cube.count == 0) continue;
            constexpr std::size_t kMask = (std::size_t{1} << kCubeBits) - 1;
            counts.push_back({{static_cast<std::uint8_t>(i >> (2 * kCubeBits)),
                               static_cast<std::uint8_t>(i >> kCubeBits & kMask),
                               static_cast<std::uint8_t>(i & kMask)},
                              cube.count,
                              {cube.red, cube.green, cube.blue}});
        }
    } else {
        // Few cubes but many colours: the colours themselves are cut.
        counts.reserve(seen_.size());
        for (const Seen& s : seen_) {
            const Rgb c = colourOf(s.rgb);
            counts.push_back({{c.red, c.green, c.blue},
                              s.count,
                              {c.red * s.count, c.green * s.count, c.blue * s.count}});
        }
    }
    const std::vector<Rgb> ordered = orderAlongPath(medianCut(std::move(counts), kTableSize));
    Palette palette;
    for (std::size_t i = 0; i < ordered.size(); ++i) palette.colours[i] = ordered[i];
    palette.notes.push_back(
        "more than 256 colours: 256 made by median cut, ordered so that neighbours are alike");
    return palette;
}

void PictureColours::noteTransparency(Palette& palette) const {
    if (transparent_ > 0) {
        palette.notes.push_back(std::to_string(transparent_) + " transparent pixels are left out");
    }
    if (partlyTransparent_ > 0) {
        palette.notes.push_back(std::to_string(partlyTransparent_) +
                                " partly transparent pixels are taken as opaque");
    }
}

}  // namespace krombix
