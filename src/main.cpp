// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "command_line.h"
#include "core/krombix.h"
#include "platform/headless/no_display_machine.h"
#include "platform/library_chatter.h"
#include "platform/terminal/terminal_machine.h"
#include "platform/window_module.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// A window where a display is set and opens, else the terminal, else no graphics at all.
std::unique_ptr<krombix::Machine> chooseMachine() {
    if (hasDisplay()) {
        if (auto window = krombix::openWindowMachine()) return window;
    }
    if (auto terminal = krombix::openTerminalMachine()) return terminal;
    return krombix::openNoDisplayMachine();
}

void writeReply(const krombix::CommandLineReply& reply) {
    std::fputs(reply.standardOutput.c_str(), stdout);
    std::fputs(reply.standardError.c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before any machine opens, so that neither the screen nor the terminal changes.
    const std::span<const char* const> arguments(argv, argc > 0 ? argc : 0);
    if (auto reply = krombix::replyToArguments(arguments.subspan(arguments.empty() ? 0 : 1))) {
        writeReply(*reply);
        return reply->exitStatus;
    }
    krombix::keepLibraryChatterOffTheTerminal();
    auto machine = chooseMachine();
    return krombix::runKrombix(*machine);
}
