// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "commands/palette_file.h"
#include "services/map_lines.h"

namespace krombix {

Point savePalette(Editor& editor) {
    auto name = askFileName(editor, kSavePrompt);
    if (!name) return Point::Refresh;
    editor.trap.arm(Handler::WriteFailure);
    editor.files.openForWriting(kPaletteFileNumber, *name);
    const PaletteTable& working = editor.store.working;
    const MapLines map(working.red, working.green, working.blue);
    editor.files.writeLines(kPaletteFileNumber, map.lines());
    return finishFileCommand(editor, *name);
}

}  // namespace krombix
