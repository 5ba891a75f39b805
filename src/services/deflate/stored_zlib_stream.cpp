// SPDX-License-Identifier: GPL-2.0-or-later
// For the WebAssembly modules, whose zlib would be a port that emscripten downloads.
#include <algorithm>
#include <cstdint>

#include "services/deflate/zlib_stream.h"

namespace krombix {

namespace {

std::uint32_t adler32(const std::vector<unsigned char>& data) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

// Stored deflate blocks, each at most 65535 bytes.
std::vector<unsigned char> zlibStream(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out{0x78, 0x01};
    std::size_t done = 0;
    do {
        const std::size_t size = std::min<std::size_t>(65535, data.size() - done);
        out.push_back(done + size == data.size() ? 1 : 0);
        out.push_back(size & 0xFF);
        out.push_back(size >> 8);
        out.push_back(~size & 0xFF);
        out.push_back((~size >> 8) & 0xFF);
        out.insert(out.end(), data.begin() + static_cast<long>(done),
                   data.begin() + static_cast<long>(done + size));
        done += size;
    } while (done < data.size());
    const std::uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((check >> shift) & 0xFF);
    return out;
}

}  // namespace krombix
