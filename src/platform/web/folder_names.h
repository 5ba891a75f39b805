// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/file_system.h"

namespace krombix {

// The one name among `names` that is `wanted` in another case (ASCII letters), or nothing when
// none or more than one is.
std::optional<std::string> onlyNameInOtherCase(std::string_view wanted,
                                               const std::vector<std::string>& names);

// The page's folder: the screen shows names in capitals, so a file to read that is absent
// under its own name is found under another case when exactly one file of the folder has it.
// Names with a folder in them and everything written are left as they are.
class FolderFileSystem final : public PosixFileSystem {
public:
    std::string pathForReading(const std::string& path) override;
};

}  // namespace krombix
