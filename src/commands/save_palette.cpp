// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "commands/palette_file.h"
#include "services/map_lines.h"

namespace krombix {

Task<Point> savePalette(Editor& editor) {
    auto name = co_await askFileName(editor, kSavePrompt);
    if (!name) co_return Point::Refresh;
    editor.trap.arm(Handler::WriteFailure);
    co_await editor.files.upToDate(*name);
    editor.files.openForWriting(kPaletteFileNumber, *name);
    const PaletteTable& working = editor.store.working;
    const MapLines map(working.red, working.green, working.blue);
    editor.files.writeLines(kPaletteFileNumber, map.lines());
    co_return co_await finishFileCommand(editor, *name);
}

}  // namespace krombix
