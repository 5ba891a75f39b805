// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/screen_reader.h"

#include <array>
#include <string_view>

#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "core/menu_bar.h"
#include "panels/frame.h"
#include "panels/info_panels.h"
#include "services/cp437.h"

namespace krombix {

namespace {

constexpr std::array<int, 3> kComponentRows = {panel::kRedRow, panel::kGreenRow, panel::kBlueRow};
constexpr std::array<std::string_view, 3> kComponentNames = {"red", "green", "blue"};

bool isBlankOrBorder(std::uint8_t c) {
    // Blank, and the single and double vertical lines of code page 437 at the frame's edges.
    return c == ' ' || c == 0 || c == 179 || c == 186;
}

// The characters of a row from `column` for `width` cells, in code page 437.
std::string cellsOf(const ScreenImage& screen, int row, int column, int width) {
    std::string text;
    for (int c = column; c < column + width && c <= ScreenImage::kColumns; ++c)
        text += static_cast<char>(screen.cell(row, c).character);
    return text;
}

std::string trimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlankOrBorder(static_cast<std::uint8_t>(text[first]))) ++first;
    while (last > first && isBlankOrBorder(static_cast<std::uint8_t>(text[last - 1]))) --last;
    return std::string(text.substr(first, last - first));
}

// A value cell: the number printed at `column`, up to the blank after it.
std::string valueAt(const ScreenImage& screen, int row, int column) {
    const std::string cells = trimmed(cellsOf(screen, row, column, ScreenImage::kColumns));
    return cells.substr(0, cells.find(' '));
}

std::string entryOf(const ScreenImage& screen) {
    std::string entry =
        "colour " + valueAt(screen, panel::kNameRow, panel::kColourNumberColumn) + ":";
    for (std::size_t i = 0; i < kComponentRows.size(); ++i) {
        entry += (i == 0 ? " " : ", ") + std::string(kComponentNames[i]) + " " +
                 valueAt(screen, kComponentRows[i], panel::kLevelColumn);
    }
    entry += "; ray trace";
    for (std::size_t i = 0; i < kComponentRows.size(); ++i) {
        entry += (i == 0 ? " " : ", ") + valueAt(screen, kComponentRows[i], panel::kFractionColumn);
    }
    return cp437ToUtf8(entry);
}

}  // namespace

ScreenReading readScreen(const ScreenImage& screen) {
    ScreenReading reading;
    if (screen.mode != DisplayMode::Graphics || screen.rows < kMessageRow) return reading;
    reading.message = cp437ToUtf8(trimmed(cellsOf(screen, kMessageRow, 1, ScreenImage::kColumns)));
    for (std::size_t i = 0; i < kMenuWords.size(); ++i) {
        const MenuWord& item = kMenuWords[i];
        const int width = static_cast<int>(item.highlighted.size());
        if (cellsOf(screen, kMenuRow, item.column, width) != item.highlighted) continue;
        reading.menuItem = std::string(item.highlighted);
        reading.menuPosition = static_cast<int>(i) + 1;
    }
    reading.entry = entryOf(screen);
    reading.lineEntry = screen.cursorMark.shown;
    const std::string cleared = trimmed(cellsOf(screen, kMessageRow, kClearedColumn, kShortClear));
    reading.atMenuBar = !reading.lineEntry && reading.menuPosition != 0 &&
                        (cleared.empty() || cleared == kFrameMessage);
    reading.typing = reading.lineEntry || reading.message == kZeroingQuestion;
    return reading;
}

}  // namespace krombix
