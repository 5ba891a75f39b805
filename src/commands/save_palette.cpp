// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>
#include <string_view>

#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "commands/palette_file.h"
#include "services/map_line.h"

namespace krombix {

namespace {

// The 256 lines of a MAP file, formatted side by side.
struct MapLines {
    std::array<char, kPaletteSize * kLongestMapLine> text;
    std::array<std::string_view, kPaletteSize> lines;
};

void formatMapLines(const PaletteTable& table, MapLines& map) {
    char* end = map.text.data();
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        char* const start = end;
        end = writeMapLine(start, table.red[i], table.green[i], table.blue[i]);
        map.lines[i] = std::string_view(start, static_cast<std::size_t>(end - start));
    }
}

}  // namespace

Point savePalette(Editor& editor) {
    auto name = askFileName(editor, "name of MAP file to save as?");
    if (!name) return Point::Refresh;
    editor.trap.arm(Handler::WriteFailure);
    editor.files.openForWriting(kPaletteFileNumber, *name);
    MapLines map;
    formatMapLines(editor.store.working, map);
    editor.files.writeLines(kPaletteFileNumber, map.lines);
    return finishFileCommand(editor, *name);
}

}  // namespace krombix
