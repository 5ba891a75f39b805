// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "services/map_line.h"

namespace krombix {

inline constexpr std::size_t kMapEntries = 256;

// The lines of a MAP file as the editor saves it and the converter writes it: one for each
// entry, formatted side by side in one buffer, without their line ends. The lines point into
// the buffer, so the object stays where it is made.
class MapLines {
public:
    using Components = std::span<const std::int16_t, kMapEntries>;
    MapLines(Components red, Components green, Components blue);
    MapLines(const MapLines&) = delete;
    MapLines& operator=(const MapLines&) = delete;

    std::span<const std::string_view> lines() const { return lines_; }
    // The whole file: each line and its line end.
    std::string text() const;

private:
    std::array<char, kMapEntries * kLongestMapLine> buffer_;
    std::array<std::string_view, kMapEntries> lines_;
};

}  // namespace krombix
