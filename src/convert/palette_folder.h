// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

class FileSystem;

struct FolderWriting {
    std::vector<std::string> written;  // the paths, in the palettes' order
    std::string failedPath;            // empty when every palette was written
    std::string why;
};

// Writes each palette as a MAP file in `folder`, named from its title (`titles`, one a palette)
// as MapFileNames makes names: never over a file of the folder. Stops at the first failure;
// each file written before it is whole.
FolderWriting writeEachAsMapFile(FileSystem& fileSystem, const std::vector<Palette>& palettes,
                                 const std::vector<std::string>& titles, const std::string& folder);

}  // namespace krombix
