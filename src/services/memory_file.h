// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "services/file_system.h"

namespace krombix {

// Bytes in memory served as the one open file, so that the line reader can read text that is
// already loaded, in pieces of whatever size it asks for.
class MemoryFile : public PosixFileSystem {
public:
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
    ssize_t read(int, void* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return static_cast<ssize_t>(count);
    }
    int close(int) override { return 0; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace krombix
