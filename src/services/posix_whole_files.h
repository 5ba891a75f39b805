// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/whole_files.h"

namespace krombix {

class FileSystem;

// Whole files through the POSIX calls of `fileSystem`, saved as the editor saves.
class PosixWholeFiles : public WholeFiles {
public:
    explicit PosixWholeFiles(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    WholeFile read(const std::string& path, std::size_t most) override;
    [[nodiscard]] int save(const std::string& path, std::string_view bytes) override;

private:
    FileSystem& fileSystem_;
};

}  // namespace krombix
