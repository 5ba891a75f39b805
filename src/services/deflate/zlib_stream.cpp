// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/deflate/zlib_stream.h"

#include <zlib.h>

#include <new>

namespace krombix {

std::vector<unsigned char> zlibStream(const std::vector<unsigned char>& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<unsigned char> out(size);
    // Only memory can fail here: the bound is always room enough.
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::bad_alloc();
    }
    out.resize(size);
    return out;
}

}  // namespace krombix
