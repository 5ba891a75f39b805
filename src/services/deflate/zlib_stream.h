// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

namespace krombix {

// `data` as a zlib stream (RFC 1950), as a PNG's image data holds it. Where the build has zlib
// the stream is compressed; elsewhere it is made of stored blocks.
std::vector<unsigned char> zlibStream(const std::vector<unsigned char>& data);

}  // namespace krombix
