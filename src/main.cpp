#include <cstdlib>
#include <memory>

#include "core/krombix.h"
#include "platform/headless/no_display_machine.h"
#include "platform/terminal/terminal_machine.h"
#if KROMBIX_WITH_SDL
#include "platform/sdl/sdl_machine.h"
#endif

namespace {

#if KROMBIX_WITH_SDL
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}
#endif

// A window where a display is set and opens, else the terminal, else no graphics at all.
std::unique_ptr<krombix::Machine> chooseMachine() {
#if KROMBIX_WITH_SDL
    if (hasDisplay()) {
        if (auto window = krombix::openSdlMachine()) return window;
    }
#endif
    if (auto terminal = krombix::openTerminalMachine()) return terminal;
    return krombix::openNoDisplayMachine();
}

}  // namespace

int main() {
    auto machine = chooseMachine();
    return krombix::runKrombix(*machine);
}
