// SPDX-License-Identifier: GPL-2.0-or-later
// The line editor fed arbitrary keys from arbitrary places on the screen: the text never passes
// 255 characters and neither the cursor nor its mark ever leaves the grid.
#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "fuzz_check.h"
#include "platform/headless/headless_machine.h"
#include "services/end_program.h"

namespace {

void checkOnGrid(const krombix::ScreenImage& screen) {
    const krombix::CursorMark& mark = screen.cursorMark;
    if (!mark.shown) return;
    FUZZ_CHECK(mark.row >= 1 && mark.row <= screen.rows);
    FUZZ_CHECK(mark.column >= 1 && mark.column <= krombix::ScreenImage::kColumns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    krombix::HeadlessMachine machine;
    machine.setPresentObserver(
        [](const krombix::ScreenImage& screen, const krombix::Damage&) { checkOnGrid(screen); });
    // Each key: a character and a scan code; a character 0 or 224 makes it an extended key.
    for (std::size_t at = 2; at + 1 < size; at += 2) {
        machine.pressKey(krombix::Key{
            data[at], data[at] == 0 || data[at] == 224 ? data[at + 1] : std::uint8_t{0}});
    }
    krombix::EndSteps endSteps;
    krombix::Console console(machine, endSteps);
    console.setDisplayMode(krombix::kGraphicsMode);
    console.setTextColour(10);
    const int row = 1 + data[0] % krombix::ScreenImage::kGraphicsRows;
    const int column = 1 + data[1] % krombix::ScreenImage::kColumns;
    try {
        for (;;) {
            console.moveCursor(row, column);
            const std::string line = krombix::finishNow(console.readLine());
            FUZZ_CHECK(line.size() <= 255);
            FUZZ_CHECK(console.cursorRow() >= 1 && console.cursorRow() <= 30);
            FUZZ_CHECK(console.cursorColumn() >= 1 && console.cursorColumn() <= 81);
            checkOnGrid(console.screen());
        }
    } catch (const krombix::ScriptExhausted&) {
    } catch (const krombix::ProgramEnd&) {
    }
    checkOnGrid(console.screen());
    return 0;
}
