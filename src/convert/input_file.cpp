// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/input_file.h"

#include "formats/colour_table.h"
#include "services/whole_files.h"

namespace krombix {

std::string readInputFile(WholeFiles& files, const std::string& path) {
    WholeFile file = files.read(path, kLargestInput);
    switch (file.refusal) {
        case ReadRefusal::none:
            break;
        case ReadRefusal::systemError:
            raiseFormatError(file.systemMessage);
        case ReadRefusal::folder:
            raiseFormatError("a folder, not a palette file");
        case ReadRefusal::notRegularFile:
            raiseFormatError("not a regular file");
        case ReadRefusal::tooLarge:
            raiseFormatError("larger than 256 MiB, more than any palette file");
    }
    return std::move(file.bytes);
}

}  // namespace krombix
