// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/map_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "convert/output_file.h"
#include "formats/palette_formats.h"
#include "services/file_system.h"

namespace krombix {

namespace {

// The names in the folder, or the reason it cannot be listed.
std::optional<std::string> listNames(FileSystem& fileSystem, const std::string& folder,
                                     std::vector<std::string>& names) {
    const int fd = fileSystem.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return std::string(std::strerror(errno));
    const int listed = fileSystem.listFolder(fd, names);
    const int systemError = errno;
    fileSystem.close(fd);
    if (listed != 0) return std::string(std::strerror(systemError));
    return std::nullopt;
}

}  // namespace

MapFolder::MapFolder(FileSystem& fileSystem, std::string folder)
    : fileSystem_(fileSystem), folder_(std::move(folder)) {
    std::vector<std::string> existing;
    listingFailure_ = listNames(fileSystem_, folder_, existing);
    if (!listingFailure_) names_.emplace(existing);
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

// A name that no file has now: one may have come since the folder was listed.
std::optional<std::string> MapFolder::freePath(const std::string& title) {
    for (;;) {
        const auto name = names_->nameFor(title);
        if (!name) return std::nullopt;
        const std::string path = folder_ + *name;
        struct stat info {};
        // Any other failure to look is the writing's to report.
        if (fileSystem_.lstat(path, info) != 0) return path;
    }
}

MapFolder::Written MapFolder::write(const Palette& palette, const std::string& title) {
    if (listingFailure_) return {folder_, listingFailure_};
    const auto path = freePath(title);
    if (!path) return {folder_, "no name of 12 characters is left for '" + title + "'"};
    return {*path, writeOutputFile(fileSystem_, cleanUp_, *path,
                                   writePalette(PaletteFormat::map, palette))};
}

}  // namespace krombix
