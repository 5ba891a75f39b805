// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/shutdown.h"

#include <array>
#include <string_view>

#include "panels/frame.h"

namespace krombix {

Point startUp(Editor& editor) {
    editor.trap.arm(Handler::ModeFailure);
    editor.console.setDisplayMode(kGraphicsMode);
    editor.console.clearScreen();
    editor.menuItem = 1;
    editor.colourNumber = 0;
    editor.paletteName = "none";
    drawFrame(editor);
    return Point::Refresh;
}

Point shutDown(Editor& editor) {
    editor.console.clearScreen();
    editor.console.setDisplayMode(kTextMode);
    endProgram(editor.endSteps);
}

Point onModeFailure(Editor& editor) {
    static constexpr std::array<std::string_view, 9> kLines = {
        "This program must be able to bring up",
        "screen mode 12 hex VGA 640 X 480 X 16",
        "It was unable to do so. the reasons for",
        "this may be one of the following:",
        "VGA card not installed,",
        "VGA card does not support this mode,",
        "or not enough memory.",
        "",
        "Thank you for trying KROMBIX!",
    };
    editor.console.clearScreen();
    editor.console.setDisplayMode(kTextMode);
    for (std::string_view line : kLines) editor.console.printLine(line);
    return editor.trap.resumeAt(Point::EndAfterModeFailure);
}

void endAfterModeFailure(Editor& editor) {
    editor.trap.disarm();
    endProgram(editor.endSteps);
}

}  // namespace krombix
