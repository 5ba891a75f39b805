// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "commands/palette_file.h"
#include "services/map_line.h"

namespace krombix {

Task<Point> loadPalette(Editor& editor) {
    auto name = co_await askFileName(editor, kLoadPrompt);
    if (!name) co_return Point::Refresh;
    editor.trap.arm(Handler::ReadFailure);
    co_await editor.files.upToDate(*name);
    editor.files.openForReading(kPaletteFileNumber, *name);
    PaletteTable& working = editor.store.working;
    for (int i = 0; i < kPaletteSize; ++i) {
        auto entry = static_cast<std::size_t>(i);
        std::string line = editor.files.readLine(kPaletteFileNumber);
        parseMapLine(line, working.red[entry], working.green[entry], working.blue[entry]);
        editor.store.loaded.copyEntryFrom(working, i);
    }
    co_return co_await finishFileCommand(editor, *name);
}

}  // namespace krombix
