// SPDX-License-Identifier: GPL-2.0-or-later
#include <span>

#include "convert/convert_command.h"
#include "platform/process/program_start.h"
#include "platform/process/standard_output.h"
#include "services/file_system.h"

int main(int argc, char** argv) {
    krombix::startProgram();
    const std::span<const char* const> arguments(argv, argc > 0 ? argc : 0);
    krombix::PosixFileSystem fileSystem;
    const krombix::ConvertReply reply =
        krombix::runConvert(arguments.subspan(arguments.empty() ? 0 : 1), fileSystem);
    return krombix::answer(krombix::kConvertProgram, reply.standardOutput, reply.standardError,
                           reply.exitStatus);
}
