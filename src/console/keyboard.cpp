// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/keyboard.h"

#include <algorithm>

#include "console/end_request.h"
#include "console/entry_keys.h"
#include "console/entry_layout.h"
#include "console/line_edit.h"
#include "console/text_grid.h"
#include "console/tone_player.h"
#include "console/vga_display.h"

namespace krombix {

namespace {

std::size_t firstDifference(const std::string& a, const std::string& b) {
    std::size_t index = 0;
    while (index < a.size() && index < b.size() && a[index] == b[index]) ++index;
    return index;
}

}  // namespace

Keyboard::Keyboard(Machine& machine, VgaDisplay& display, TextGrid& grid, TonePlayer& tones,
                   EndSteps& endSteps)
    : machine_(machine), display_(display), grid_(grid), tones_(tones), endSteps_(endSteps) {}

std::string Keyboard::poll() {
    endIfRequested(machine_, endSteps_);
    const std::optional<Key> key = machine_.nextKey();
    if (!key) return {};
    if (isExtendedKey(*key)) return std::string{'\0', static_cast<char>(key->scanCode)};
    return std::string(1, static_cast<char>(key->character));
}

Task<std::string> Keyboard::waitChar() {
    const Key key = co_await waitForKey();
    co_return std::string(1, isExtendedKey(key) ? '\0' : static_cast<char>(key.character));
}

Task<std::string> Keyboard::readLine() {
    LineEdit edit;
    EntryLayout layout(grid_);
    std::string shown;
    for (;;) {
        const EntryLayout::Position cursor = layout.cellOf(edit.cursor());
        grid_.placeCursor(cursor.row, cursor.column);
        const Key key = co_await nextEntryKey(edit);
        const EntryKey action = entryKeyOf(key);
        if (action == EntryKey::Enter) break;
        if (action == EntryKey::Break) {
            display_.hideCursorMark();
            breakProgram();
        }
        if (!apply(edit, action, key)) co_await tones_.beep();
        redraw(layout, shown, edit.text());
        shown = edit.text();
    }
    display_.hideCursorMark();
    const EntryLayout::Position end = layout.endOf(edit.text().size());
    grid_.placeCursor(end.row, end.column);
    grid_.endLine();
    co_return edit.text();
}

Task<Key> Keyboard::waitForKey() {
    for (;;) {
        endIfRequested(machine_, endSteps_);
        if (const std::optional<Key> key = machine_.nextKey()) co_return *key;
        display_.presentTo(machine_);
        co_await untilInput(machine_);
    }
}

// The mark shows only while the entry waits. It stays up while a key is handled, so that a key
// that changes nothing presents nothing.
Task<Key> Keyboard::nextEntryKey(const LineEdit& edit) {
    if (const std::optional<Key> key = machine_.nextKey()) {
        display_.hideCursorMark();
        co_return *key;
    }
    display_.showCursorMark(grid_.row(), grid_.column(), edit.insertMode(), grid_.textColour());
    co_return co_await waitForKey();
}

bool Keyboard::apply(LineEdit& edit, EntryKey action, const Key& key) {
    switch (action) {
        case EntryKey::Type:
            return edit.type(key.character);
        case EntryKey::Tab:
            return edit.tab();
        case EntryKey::Right:
            return edit.right();
        case EntryKey::Backspace:
            edit.backspace();
            break;
        case EntryKey::Delete:
            edit.deleteUnderCursor();
            break;
        case EntryKey::Left:
            edit.left();
            break;
        case EntryKey::Home:
            edit.home();
            break;
        case EntryKey::End:
            edit.end();
            break;
        case EntryKey::WordLeft:
            edit.wordLeft();
            break;
        case EntryKey::WordRight:
            edit.wordRight();
            break;
        case EntryKey::EraseToEnd:
            edit.eraseToEnd();
            break;
        case EntryKey::EraseAll:
            edit.eraseAll();
            break;
        case EntryKey::ToggleInsert:
            edit.toggleInsert();
            break;
        case EntryKey::Refuse:
            return false;
        case EntryKey::Ignore:
        case EntryKey::Enter:
        case EntryKey::Break:
            break;
    }
    return true;
}

void Keyboard::redraw(EntryLayout& layout, const std::string& shown, const std::string& text) {
    const std::size_t first = firstDifference(shown, text);
    const std::size_t last = std::max(shown.size(), text.size());
    for (std::size_t index = first; index < last; ++index) {
        const std::uint8_t character =
            index < text.size() ? static_cast<std::uint8_t>(text[index]) : std::uint8_t{' '};
        const EntryLayout::Position cell = layout.cellOf(index);
        if (cell.row >= 1) display_.writeCell(cell.row, cell.column, character, grid_.textColour());
    }
}

void Keyboard::breakProgram() {
    while (machine_.nextKey()) {
    }
    machine_.writeStandardOutput("*Break*\n");
    endProgram(endSteps_);
}

}  // namespace krombix
