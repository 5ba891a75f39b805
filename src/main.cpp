#include <cstdlib>
#include <memory>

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

}  // namespace

int main() {
    krombix::keepLibraryChatterOffTheTerminal();
    auto machine = chooseMachine();
    return krombix::runKrombix(*machine);
}
