// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>

namespace krombix {

// What the program says instead of running, and the status it then ends with.
struct CommandLineReply {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

// The answer to the arguments after the program's name: nothing when there are none (the editor
// runs); the usage for --help, the name and version for --version; else a one-line refusal
// with status 2, since palettes are loaded from inside the program.
std::optional<CommandLineReply> replyToArguments(std::span<const char* const> arguments);

}  // namespace krombix
