// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "services/conversions.h"

namespace krombix {

namespace {

// Only Y and N answer the question; every other key is read and ignored.
bool confirmZeroing(Editor& editor) {
    for (;;) {
        std::string answer = toUpper(editor.console.waitChar());
        if (answer == "N") return false;
        if (answer == "Y") return true;
    }
}

}  // namespace

Point zeroPalette(Editor& editor) {
    showMessage(editor, kZeroingQuestion);
    if (confirmZeroing(editor)) editor.store.working = PaletteTable{};
    clearMessageRow(editor, kLongClear);
    return Point::Refresh;
}

}  // namespace krombix
