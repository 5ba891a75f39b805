// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "machine/machine.h"
#include "services/end_program.h"
#include "services/task.h"

namespace krombix {

class EntryLayout;
class LineEdit;
class TextGrid;
class TonePlayer;
class VgaDisplay;
enum class EntryKey;

// Key texts: empty (no key), one character, or character 0 and the scan code of an extended key.
class Keyboard {
public:
    Keyboard(Machine& machine, VgaDisplay& display, TextGrid& grid, TonePlayer& tones,
             EndSteps& endSteps);

    // Never waits and never draws.
    std::string poll();
    // Shows the screen and waits for one key: its character, 0 for an extended key.
    Task<std::string> waitChar();
    // The line editor at the grid cursor, in the text colour, until Enter; the line is ended.
    // Ctrl+C or Ctrl+Break ends the program.
    Task<std::string> readLine();

private:
    Task<Key> waitForKey();
    Task<Key> nextEntryKey(const LineEdit& edit);
    bool apply(LineEdit& edit, EntryKey action, const Key& key);
    void redraw(EntryLayout& layout, const std::string& shown, const std::string& text);
    [[noreturn]] void breakProgram();

    Machine& machine_;
    VgaDisplay& display_;
    TextGrid& grid_;
    TonePlayer& tones_;
    EndSteps& endSteps_;
};

}  // namespace krombix
