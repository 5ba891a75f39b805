// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/screen_reading.h"

#include <array>
#include <string_view>

#include "services/cp437.h"

namespace krombix {

namespace {

// Where the editor writes what the reading takes; the frame's own words stand between.
constexpr int kMenuRow = 14;
constexpr int kMessageRow = 16;
constexpr int kNumberRow = 12;
constexpr int kNumberColumn = 62;
constexpr int kLevelColumn = 27;
constexpr int kFractionColumn = 56;
constexpr std::array<int, 3> kComponentRows = {4, 6, 8};
constexpr std::array<std::string_view, 3> kComponentNames = {"red", "green", "blue"};
// The row's words when the frame is fresh, which is no message of the editor's.
constexpr std::string_view kStartMessage = "HIT 0 TO ZERO OUT A PALETTE";
constexpr std::string_view kYesOrNo = "(Y / N)";
// What the editor clears after a command; a long name may leave its end beyond.
constexpr int kClearedFrom = 3;
constexpr int kClearedWidth = 53;

struct MenuWord {
    int column;
    std::string_view word;
};
constexpr std::array<MenuWord, 9> kMenuWords = {{
    {12, "RED"},
    {17, "GREEN"},
    {24, "BLUE"},
    {30, "ALL"},
    {35, "COL#"},
    {41, "RAY#"},
    {47, "PLOAD"},
    {54, "PSAVE"},
    {61, "RESET"},
}};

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
    std::string entry = "colour " + valueAt(screen, kNumberRow, kNumberColumn) + ":";
    for (std::size_t i = 0; i < kComponentRows.size(); ++i) {
        entry += (i == 0 ? " " : ", ") + std::string(kComponentNames[i]) + " " +
                 valueAt(screen, kComponentRows[i], kLevelColumn);
    }
    entry += "; ray trace";
    for (std::size_t i = 0; i < kComponentRows.size(); ++i) {
        entry += (i == 0 ? " " : ", ") + valueAt(screen, kComponentRows[i], kFractionColumn);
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
        const int width = static_cast<int>(item.word.size());
        if (cellsOf(screen, kMenuRow, item.column, width) != item.word) continue;
        reading.menuItem = std::string(item.word);
        reading.menuPosition = static_cast<int>(i) + 1;
    }
    reading.entry = entryOf(screen);
    reading.lineEntry = screen.cursorMark.shown;
    const std::string cleared = trimmed(cellsOf(screen, kMessageRow, kClearedFrom, kClearedWidth));
    reading.atMenuBar = !reading.lineEntry && reading.menuPosition != 0 &&
                        (cleared.empty() || cleared == kStartMessage);
    reading.typing = reading.lineEntry || reading.message.ends_with(kYesOrNo);
    return reading;
}

std::string announcementOf(const ScreenReading& before, const ScreenReading& now) {
    std::string said;
    const auto say = [&said](const std::string& sentence) {
        if (sentence.empty()) return;
        if (!said.empty()) said += ' ';
        said += sentence;
        said += '.';
    };
    if (now.message != before.message) say(now.message);
    if (now.menuItem != before.menuItem) say(now.menuItem);
    if (now.entry != before.entry) say(now.entry);
    return said;
}

}  // namespace krombix
