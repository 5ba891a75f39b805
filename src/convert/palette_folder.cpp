// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/palette_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "convert/output_file.h"
#include "formats/map_file_names.h"
#include "formats/palette_formats.h"
#include "services/file_system.h"
#include "services/temporary_files.h"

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

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A name that no file has now: one may have come since the folder was listed.
std::optional<std::string> freePath(FileSystem& fileSystem, MapFileNames& names,
                                    const std::string& folder, const std::string& title) {
    for (;;) {
        const auto name = names.nameFor(title);
        if (!name) return std::nullopt;
        const std::string path = inFolder(folder, *name);
        struct stat info {};
        // Any other failure to look is the writing's to report.
        if (fileSystem.lstat(path, info) != 0) return path;
    }
}

}  // namespace

FolderWriting writeEachAsMapFile(FileSystem& fileSystem, const std::vector<Palette>& palettes,
                                 const std::vector<std::string>& titles,
                                 const std::string& folder) {
    FolderWriting writing;
    std::vector<std::string> existing;
    if (auto why = listNames(fileSystem, folder, existing)) {
        writing.failedPath = folder;
        writing.why = *why;
        return writing;
    }
    MapFileNames names(existing);
    TemporaryCleanUp cleanUp;
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        const auto path = freePath(fileSystem, names, folder, titles[i]);
        if (!path) {
            writing.failedPath = folder;
            writing.why = "no name of 12 characters is left for '" + titles[i] + "'";
            return writing;
        }
        Palette palette = palettes[i];
        palette.name = titles[i];
        if (auto why = writeOutputFile(fileSystem, cleanUp, *path,
                                       writePalette(PaletteFormat::map, palette))) {
            writing.failedPath = *path;
            writing.why = *why;
            return writing;
        }
        writing.written.push_back(*path);
    }
    return writing;
}

}  // namespace krombix
