// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "services/conversions.h"

namespace krombix {

namespace {

// Only Y and N answer the question; every other key is read and ignored.
Task<bool> confirmZeroing(Editor& editor) {
    for (;;) {
        const std::string key = co_await editor.console.waitChar();
        const std::string answer = toUpper(key);
        if (answer == "N") co_return false;
        if (answer == "Y") co_return true;
    }
}

}  // namespace

Task<Point> zeroPalette(Editor& editor) {
    showMessage(editor, kZeroingQuestion);
    const bool confirmed = co_await confirmZeroing(editor);
    if (confirmed) editor.store.working = PaletteTable{};
    clearMessageRow(editor, kLongClear);
    co_return Point::Refresh;
}

}  // namespace krombix
