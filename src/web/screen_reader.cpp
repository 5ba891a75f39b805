// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/screen_reader.h"

#include <array>
#include <charconv>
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
    // Levels run from 0 to 63, which the screen does not say.
    for (std::size_t i = 0; i < kComponentRows.size(); ++i) {
        entry += (i == 0 ? " " : ", ") + std::string(kComponentNames[i]) + " " +
                 valueAt(screen, kComponentRows[i], panel::kLevelColumn) + " of 63";
    }
    entry += "; ray trace";
    for (std::size_t i = 0; i < kComponentRows.size(); ++i) {
        entry += (i == 0 ? " " : ", ") +
                 plainDecimal(valueAt(screen, kComponentRows[i], panel::kFractionColumn));
    }
    return cp437ToUtf8(entry);
}

// The file a save or load works on, as its question shows it: the name typed, or, for an empty
// answer, the palette name.
std::string fileNameAsked(const ScreenImage& screen) {
    const std::string typed =
        trimmed(cellsOf(screen, kMessageRow, kFileNameColumn, ScreenImage::kColumns));
    return typed.empty() ? valueAt(screen, panel::kNameRow, panel::kLevelColumn) : typed;
}

}  // namespace

std::string plainDecimal(std::string_view number) {
    const std::size_t e = number.find_first_of("Ee");
    if (e == std::string_view::npos) {
        const std::size_t point = number.find('.');
        const bool bare = point == 0 || (point == 1 && number[0] == '-');
        return bare ? std::string(number.substr(0, point)) + "0" + std::string(number.substr(point))
                    : std::string(number);
    }
    int exponent = 0;
    const std::string_view power = number.substr(e + 1);
    const auto [end, failed] = std::from_chars(power.data() + (power.starts_with('+') ? 1 : 0),
                                               power.data() + power.size(), exponent);
    if (failed != std::errc{} || end != power.data() + power.size()) return std::string(number);
    std::string_view mantissa = number.substr(0, e);
    const bool negative = mantissa.starts_with('-');
    if (negative) mantissa.remove_prefix(1);
    std::string digits;
    int point = static_cast<int>(mantissa.size());
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.')
            point = static_cast<int>(i);
        else
            digits += mantissa[i];
    }
    point += exponent;
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    } else if (point > static_cast<int>(digits.size())) {
        digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(point));
    const std::string fraction = digits.substr(static_cast<std::size_t>(point));
    const std::size_t significant = whole.find_first_not_of('0');
    whole = significant == std::string::npos ? "0" : whole.substr(significant);
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string readSignal(const ScreenImage& screen, int frequency) {
    if (frequency != kFirstSuccessTone || screen.mode != DisplayMode::Graphics ||
        screen.rows < kMessageRow)
        return {};
    const auto asks = [&screen](std::string_view prompt) {
        return cellsOf(screen, kMessageRow, kClearedColumn, static_cast<int>(prompt.size())) ==
               prompt;
    };
    if (asks(kSavePrompt)) return cp437ToUtf8("Saved " + fileNameAsked(screen));
    if (asks(kLoadPrompt)) return cp437ToUtf8("Loaded " + fileNameAsked(screen));
    return {};
}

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
