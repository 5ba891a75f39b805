// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/whole_files.h"

namespace krombix {

// Whole files through Win32's own calls, names in UTF-16. A save writes a new file beside the
// target, flushes it and moves it over the target in one step, so that the target is either
// as it was or all new; a symbolic link is followed to the file it names. Where the folder
// takes no new file, or the target has other names (hard links) that a new file would leave
// with the old text, the writable target is rewritten in place, its old bytes put back after
// a failure.
class WindowsWholeFiles : public WholeFiles {
public:
    WholeFile read(const std::string& path, std::size_t most) override;
    [[nodiscard]] int save(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] int listFolder(const std::string& folder, std::vector<std::string>& names,
                                 std::string& why) override;
    bool exists(const std::string& path) override;
};

}  // namespace krombix
