// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace krombix {

class FileSystem;

// Rewrites the file open for writing as `fd` (found at `path`) so that it holds exactly `text`,
// and never leaves it holding part of the old bytes and part of the new. What can be known
// before the first byte is asked first: whether the text passes the file-size limit, whether its
// room can be had, whether the old bytes can be read, for they are held in memory. A failure
// after that puts the old bytes back and flushes them before it is given. Gives 0, or the
// failure number; the descriptor stays open either way.
[[nodiscard]] int rewriteInPlace(FileSystem& fileSystem, int fd, const std::string& path,
                                 std::string_view text);

}  // namespace krombix
