// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/fatal_end.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace krombix {

namespace {

std::string placeText(std::uint32_t place) {
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", (place >> 16) & 0xFFFFu, place & 0xFFFFu);
    return text;
}

std::string fatalReport(const Failure& failure) {
    std::string report = "\r\n";
    report += failureMessage(failure.number);
    if (failure.number <= 255) {
        report += " in line No line number in module KROMBIX  at address ";
        report += placeText(failure.place);
    }
    report += "\r\n";
    return report;
}

// With a person at the console the report stays until a key is pressed.
Task<> waitForAcknowledgement(Machine& machine) {
    machine.writeStandardOutput("\r\nHit any key to return to system");
    co_await untilTime(machine, machine.now() + std::chrono::milliseconds(500));
    while (machine.nextKey()) {
    }
    while (!machine.nextKey() && !machine.endRequested()) co_await untilInput(machine);
    machine.writeStandardOutput("\r\n");
}

}  // namespace

Task<> fatalEnd(Editor& editor, Failure failure) {
    Machine& machine = editor.console.machine();
    machine.writeStandardOutput(fatalReport(failure));
    editor.endSteps.runAll();
    if (machine.standardStreamsAreConsole()) {
        // What was drawn before the failure shows while the report waits.
        editor.console.present();
        co_await waitForAcknowledgement(machine);
    }
    throw ProgramEnd{};
}

}  // namespace krombix
