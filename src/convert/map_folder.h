// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>

#include "formats/colour_table.h"
#include "formats/map_file_names.h"

namespace krombix {

class WholeFiles;

// A folder that palettes are written into as MAP files, one at a time, each named from a title
// as MapFileNames makes names: never over a file that the folder has. Each file is saved as any
// output is, whole or not at all.
class MapFolder {
public:
    // Lists the folder's names; see listingFailure().
    MapFolder(WholeFiles& files, std::string folder);

    // Why the folder could not be listed; nothing can be written into it then.
    const std::optional<std::string>& listingFailure() const { return listingFailure_; }

    struct Written {
        std::string path;  // the file written, or that could not be
        std::optional<std::string> failure;
    };
    Written write(const Palette& palette, const std::string& title);

private:
    std::optional<std::string> freePath(const std::string& title);

    WholeFiles& files_;
    std::string folder_;
    std::optional<std::string> listingFailure_;
    std::optional<MapFileNames> names_;
};

}  // namespace krombix
