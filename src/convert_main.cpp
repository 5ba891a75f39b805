// SPDX-License-Identifier: GPL-2.0-or-later
#include <span>

#include "convert/convert_command.h"
#include "platform/process/end_signals.h"
#include "platform/process/program_start.h"
#include "platform/process/standard_output.h"
#include "services/file_system.h"

int main(int argc, char** argv) {
    krombix::startProgram();
    // A conversion is never cut off half-way, its new file left behind: one of the end signals
    // (Ctrl+C, SIGTERM) that comes meanwhile ends the converter once it has finished or failed.
    krombix::end_signals::arm();
    const std::span<const char* const> arguments(argv, argc > 0 ? argc : 0);
    krombix::PosixFileSystem fileSystem;
    const krombix::ConvertReply reply =
        krombix::runConvert(arguments.subspan(arguments.empty() ? 0 : 1), fileSystem);
    const int status = krombix::answer(krombix::kConvertProgram, reply.standardOutput,
                                       reply.standardError, reply.exitStatus);
    krombix::end_signals::release();
    return status;
}
