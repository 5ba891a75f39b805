// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

#include "core/command_line.h"
#include "core/krombix.h"
#include "platform/headless/no_display_machine.h"
#include "platform/modules/window_module.h"
#include "platform/process/library_chatter.h"
#include "platform/process/program_start.h"
#include "platform/process/standard_output.h"
#include "platform/terminal/terminal_machine.h"

namespace {

constexpr std::string_view kProgram = "krombix";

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

// What the run left on standard output (the mode-failure lines, a fatal report) counts as its
// answer: one that could not be written ends the program with status 1.
int statusAfterRun(const krombix::Machine& machine, int status) {
    const int failed = machine.standardOutputFailure();
    if (failed == 0) return status;
    krombix::reportOnProgramStandardError(krombix::standardOutputFailureReport(kProgram, failed));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    krombix::startProgram();
    // Answered before any machine opens, so that neither the screen nor the terminal changes.
    const std::span<const char* const> arguments(argv, argc > 0 ? argc : 0);
    if (auto reply = krombix::replyToArguments(arguments.subspan(arguments.empty() ? 0 : 1))) {
        return krombix::answer(kProgram, reply->standardOutput, reply->standardError,
                               reply->exitStatus);
    }
    krombix::keepLibraryChatterOffTheTerminal();
    auto machine = chooseMachine();
    if (!machine) return 1;
    return statusAfterRun(*machine, krombix::runKrombix(*machine));
}
