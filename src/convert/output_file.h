// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace krombix {

class FileSystem;
class TemporaryCleanUp;

// Writes all of `bytes` to `path` as the editor saves, or nothing: the file it replaces stays as
// it was on any failure, whose message it gives.
std::optional<std::string> writeOutputFile(FileSystem& fileSystem, TemporaryCleanUp& cleanUp,
                                           const std::string& path, std::string_view bytes);

}  // namespace krombix
