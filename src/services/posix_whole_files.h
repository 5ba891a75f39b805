// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/temporary_files.h"
#include "services/whole_files.h"

namespace krombix {

class FileSystem;

// Whole files through the POSIX calls of `fileSystem`, saved as the editor saves.
class PosixWholeFiles : public WholeFiles {
public:
    explicit PosixWholeFiles(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    WholeFile read(const std::string& path, std::size_t most) override;
    [[nodiscard]] int save(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] int listFolder(const std::string& folder, std::vector<std::string>& names,
                                 std::string& why) override;
    bool exists(const std::string& path) override;

private:
    FileSystem& fileSystem_;
    // One look for other runs' temporaries in each folder, however many files go there.
    TemporaryCleanUp cleanUp_;
};

}  // namespace krombix
