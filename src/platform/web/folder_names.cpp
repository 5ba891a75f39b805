// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/folder_names.h"

#include <fcntl.h>

#include <cerrno>

namespace krombix {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace

std::optional<std::string> onlyNameInOtherCase(std::string_view wanted,
                                               const std::vector<std::string>& names) {
    std::optional<std::string> found;
    for (const std::string& name : names) {
        if (!sameIgnoringCase(name, wanted)) continue;
        if (found) return std::nullopt;
        found = name;
    }
    return found;
}

std::string FolderFileSystem::pathForReading(const std::string& path) {
    if (path.empty() || path.find('/') != std::string::npos) return path;
    struct stat info {};
    if (lstat(path, info) == 0 || errno != ENOENT) return path;
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) return path;
    std::vector<std::string> names;
    const bool listed = listFolder(folder, names) == 0;
    close(folder);
    if (!listed) return path;
    return onlyNameInOtherCase(path, names).value_or(path);
}

}  // namespace krombix
