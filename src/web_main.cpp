// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a web page: the editor runs until it ends, then again each time the page's
// restart button asks for it. The page's palette view reads the working table of the run.
#include "core/krombix.h"
#include "platform/web/web_machine.h"
#include "web_palette_view.h"

int main() {
    auto machine = krombix::WebMachine::open();
    for (;;) {
        krombix::runKrombix(*machine, nullptr, krombix::watchEditorForThePage);
        krombix::forgetEditorForThePage();
        machine->waitForRestart();
    }
}
