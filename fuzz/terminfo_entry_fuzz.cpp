// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes as a compiled terminfo entry: the reader never reads past them or hangs, whatever
// the counts and offsets in them say.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/terminfo_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    krombix::hasDirectColourCapability({reinterpret_cast<const char*>(data), size});
    return 0;
}
