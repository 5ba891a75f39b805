// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/command_line.h"
#include "core/krombix.h"
#include "platform/headless/no_display_machine.h"
#include "platform/modules/window_module.h"
#include "platform/process/file_size_limit.h"
#include "platform/process/library_chatter.h"
#include "platform/process/standard_descriptors.h"
#include "platform/terminal/terminal_machine.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// A window where a display is set and opens, else the terminal, else no graphics at all.
// Nothing where the terminal is refused, which has then been reported.
std::unique_ptr<krombix::Machine> chooseMachine() {
    if (hasDisplay()) {
        auto window = krombix::openWindowMachine();
        if (window.machine) return std::move(window.machine);
        if (!window.whyNoWindow.empty()) {
            krombix::reportOnProgramStandardError(
                "krombix: no window, since its module cannot be loaded: " + window.whyNoWindow +
                "\n");
        }
    }
    auto terminal = krombix::openTerminalMachine();
    if (!terminal.refusal.empty()) {
        krombix::reportOnProgramStandardError(terminal.refusal);
        return nullptr;
    }
    if (terminal.machine) return std::move(terminal.machine);
    return krombix::openNoDisplayMachine();
}

void writeReply(const krombix::CommandLineReply& reply) {
    std::fputs(reply.standardOutput.c_str(), stdout);
    std::fputs(reply.standardError.c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    krombix::makeStandardDescriptorsExist();
    krombix::letOversizedWritesFail();
    // Answered before any machine opens, so that neither the screen nor the terminal changes.
    const std::span<const char* const> arguments(argv, argc > 0 ? argc : 0);
    if (auto reply = krombix::replyToArguments(arguments.subspan(arguments.empty() ? 0 : 1))) {
        writeReply(*reply);
        return reply->exitStatus;
    }
    krombix::keepLibraryChatterOffTheTerminal();
    auto machine = chooseMachine();
    if (!machine) return 1;
    return krombix::runKrombix(*machine);
}
