// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a web page: the editor runs until it ends, then again each time the page's
// restart button asks for it. Its files are in the page's folder; the page's palette view reads
// the working table of the run.
#include <optional>
#include <string>

#include "core/krombix.h"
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
extern "C" int krombix_has_unsaved_edits() {
    if (theStore == nullptr) return 0;
    const krombix::PaletteTable& working = theStore->working;
    return !same(working, theStore->loaded) && !(lastSaved && same(working, *lastSaved)) ? 1 : 0;
}

// Asked by the page once the editor has ended, to keep what would be lost as a file.
extern "C" const char* krombix_unsaved_map() {
    return unsavedMap.data();
}
extern "C" int krombix_unsaved_map_size() {
    return static_cast<int>(unsavedMap.size());
}

int main() {
    auto machine = krombix::WebMachine::open(krombix::readScreen, krombix::readSignal);
    // A save is kept while the program is still in it: the working table is what it wrote.
    auto folder = krombix::openPageFolder([] {
        if (theStore != nullptr) lastSaved = theStore->working;
    });
    machine->whenEnding(
        [] { unsavedMap = krombix_has_unsaved_edits() != 0 ? mapFileOf(theStore->working) : ""; });
    const auto watchStore = [](krombix::PaletteStore& store) {
        theStore = &store;
        lastSaved.reset();
    };
    for (;;) {
        krombix::runKrombix(*machine, watchStore, folder, krombix::watchEditorForThePage);
        krombix::forgetEditorForThePage();
        theStore = nullptr;
        machine->waitForRestart();
    }
}
