// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <span>

#include "convert/convert_command.h"
#include "services/file_system.h"

int main(int argc, char** argv) {
    const std::span<const char* const> arguments(argv, argc > 0 ? argc : 0);
    krombix::PosixFileSystem fileSystem;
    const krombix::ConvertReply reply =
        krombix::runConvert(arguments.subspan(arguments.empty() ? 0 : 1), fileSystem);
    std::fputs(reply.standardOutput.c_str(), stdout);
    std::fputs(reply.standardError.c_str(), stderr);
    return reply.exitStatus;
}
