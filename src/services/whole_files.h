// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace krombix {

// Why a whole file was not had.
enum class ReadRefusal { none, systemError, folder, notRegularFile, tooLarge };

struct WholeFile {
    std::string bytes;
    ReadRefusal refusal = ReadRefusal::none;
    std::string systemMessage;  // the system's own words for a system error
};

// Files read and saved whole, as a program that turns one file into another uses them. Each
// system's own calls stand behind it: POSIX's on Linux, Win32's on Windows.
class WholeFiles {
public:
    virtual ~WholeFiles() = default;

    // The regular file at `path`, when it holds at most `most` bytes; nothing else is read, so
    // that a device or a pipe named in its place never blocks or goes on for ever.
    virtual WholeFile read(const std::string& path, std::size_t most) = 0;
    // `bytes` in place of the file at `path`, all of them or none: 0, or the failure number,
    // with the file it would replace as it was.
    [[nodiscard]] virtual int save(const std::string& path, std::string_view bytes) = 0;
    // The names the folder holds: 0, or the system's words for why it cannot be listed in
    // `why`.
    [[nodiscard]] virtual int listFolder(const std::string& folder, std::vector<std::string>& names,
                                         std::string& why) = 0;
    // Whether anything (a file, a folder, a link) stands at `path` now.
    virtual bool exists(const std::string& path) = 0;
};

}  // namespace krombix
