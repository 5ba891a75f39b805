// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace krombix {

// Far more than any camera gives, and few enough that a small file which unpacks to a huge
// picture cannot keep the converter busy for minutes.
inline constexpr std::uint64_t kMostPicturePixels = std::uint64_t{1} << 28;

// Raises FormatError for a picture of more pixels than that.
void checkPictureSize(std::uint64_t width, std::uint64_t height);

}  // namespace krombix
