// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#ifndef _WIN32
#include "services/posix_whole_files.h"
#endif

namespace krombix {

class WholeFiles;

// What krombix-convert prints and the status it ends with.
struct ConvertReply {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

inline constexpr std::string_view kConvertProgram = "krombix-convert";

inline constexpr int kConvertedStatus = 0;
inline constexpr int kBadInputStatus = 1;  // a file that cannot be read, converted or written
inline constexpr int kBadUsageStatus = 2;  // arguments that name no conversion

// Runs krombix-convert on the arguments after the program's name:
//   IN OUT, --palette NAME IN OUT, --each IN FOLDER, --list IN, --help, --version.
// The output is written as the editor saves, so that a failed conversion leaves no part of a
// file and the file it would replace as it was.
ConvertReply runConvert(std::span<const char* const> arguments, WholeFiles& files);

#ifndef _WIN32
// The files as the POSIX calls of `fileSystem` find them.
inline ConvertReply runConvert(std::span<const char* const> arguments, FileSystem& fileSystem) {
    PosixWholeFiles files(fileSystem);
    return runConvert(arguments, files);
}
#endif

}  // namespace krombix
