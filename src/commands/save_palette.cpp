// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>
#include <string>
#include <string_view>

#include "commands/map_format.h"
#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "commands/palette_file.h"

namespace krombix {

namespace {

// The 256 lines of a MAP file, formatted into one text.
struct MapLines {
    std::string text;
    std::array<std::string_view, kPaletteSize> lines;
};

void formatMapLines(const PaletteTable& table, MapLines& map) {
    constexpr std::size_t kLongestLine = 3 * 6 + 2;  // "-32768 -32768 -32768"
    std::array<std::size_t, kPaletteSize + 1> starts{};
    map.text.reserve(kPaletteSize * kLongestLine);
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        appendMapLine(map.text, table.red[i], table.green[i], table.blue[i]);
        starts[i + 1] = map.text.size();
    }
    const std::string_view text = map.text;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        map.lines[i] = text.substr(starts[i], starts[i + 1] - starts[i]);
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
