// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a web page: the editor runs until it ends, then again each time the page's
// restart button asks for it. Its files are in the page's folder; the page's palette view reads
// the working table of the run.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/krombix.h"
#include "platform/web/browser/page_boundary.h"
#include "platform/web/browser/page_folder.h"
#include "platform/web/browser/web_machine.h"
#include "services/map_lines.h"
#include "state/palette_store.h"
#include "web/screen_reader.h"
#include "web/web_palette_view.h"

namespace {

// What leaving the page would lose: a working table that is neither the one last loaded nor
// the one last saved.
const krombix::PaletteStore* theStore = nullptr;
std::optional<krombix::PaletteTable> lastSaved;

bool same(const krombix::PaletteTable& a, const krombix::PaletteTable& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The working table as psave writes it, when the last run ended with it unsaved; else empty.
std::string unsavedMap;

std::string mapFileOf(const krombix::PaletteTable& table) {
    return krombix::MapLines(table.red, table.green, table.blue).text();
}

}  // namespace

// Asked by the page when it is about to be left.
bool hasUnsavedEdits() {
    if (theStore == nullptr) return false;
    const krombix::PaletteTable& working = theStore->working;
    return !same(working, theStore->loaded) && !(lastSaved && same(working, *lastSaved));
}

// What the page asks of the program itself.
void answerThePage() {
    krombix::page::Entries& entries = krombix::page::entries();
    entries.hasUnsavedEdits = hasUnsavedEdits;
    // Asked once the editor has ended, to keep what would be lost as a file.
    entries.unsavedMap = [] { return unsavedMap; };
    entries.paletteView = krombix::paletteViewForThePage;
    entries.workingTable = krombix::workingTableForThePage;
}

// Every run of the editor, each after the page asked for it again.
krombix::Task<> runEditorRuns(krombix::WebMachine& machine) {
    // A save is kept while the program is still in it: the working table is what it wrote.
    auto folder = krombix::openPageFolder([] {
        if (theStore != nullptr) lastSaved = theStore->working;
    });
    machine.whenEnding([] { unsavedMap = hasUnsavedEdits() ? mapFileOf(theStore->working) : ""; });
    const auto watchStore = [](krombix::PaletteStore& store) {
        theStore = &store;
        lastSaved.reset();
    };
    for (;;) {
        co_await krombix::runKrombixTask(machine, watchStore, folder,
                                         krombix::watchEditorForThePage);
        krombix::forgetEditorForThePage();
        theStore = nullptr;
        co_await krombix::RestartAsked{machine};
    }
}

// The page's program: each run of the editor, then a wait for the page's restart. It returns to
// the browser at every wait, and the page's events resume it.
krombix::Task<> runPage(krombix::WebMachine& machine) {
    // A fault that leaves the editor stops the page for good: the runtime's abort tells it.
    try {
        co_await runEditorRuns(machine);
    } catch (...) {
        std::abort();
    }
}

int main() {
    answerThePage();
    static std::unique_ptr<krombix::WebMachine> machine =
        krombix::WebMachine::open(krombix::readScreen, krombix::readSignal);
    static krombix::Task<> program = runPage(*machine);
    // Runs to the first wait; the runtime stays for the events that resume it.
    program.start();
    return 0;
}
