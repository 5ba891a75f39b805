// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/map_folder.h"

#include <vector>

#include "formats/palette_formats.h"
#include "services/failure.h"
#include "services/whole_files.h"

namespace krombix {

MapFolder::MapFolder(WholeFiles& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {
    std::vector<std::string> existing;
    std::string why;
    if (files_.listFolder(folder_, existing, why) != 0) {
        listingFailure_ = why;
    } else {
        names_.emplace(existing);
    }
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

// A name that no file has now: one may have come since the folder was listed.
std::optional<std::string> MapFolder::freePath(const std::string& title) {
    for (;;) {
        const auto name = names_->nameFor(title);
        if (!name) return std::nullopt;
        const std::string path = folder_ + *name;
        // Any other failure to look is the writing's to report.
        if (!files_.exists(path)) return path;
    }
}

MapFolder::Written MapFolder::write(const Palette& palette, const std::string& title) {
    if (listingFailure_) return {folder_, listingFailure_};
    const auto path = freePath(title);
    if (!path) return {folder_, "no name of 12 characters is left for '" + title + "'"};
    if (const int failed = files_.save(*path, writePalette(PaletteFormat::map, palette))) {
        return {*path, std::string(failureMessage(failed))};
    }
    return {*path, std::nullopt};
}

}  // namespace krombix
