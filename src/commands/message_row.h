// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/task.h"
#include "state/editor.h"

namespace krombix {

inline constexpr int kMessageRow = 16;
inline constexpr int kClearedColumn = 3;  // where prompts start and clearing begins
inline constexpr int kShortClear = 53;    // columns 3..55, around prompts
inline constexpr int kLongClear = 58;  // columns 3..60, around messages and the zero-out question
inline constexpr int kMessageColumn = 15;
inline constexpr int kFileNameColumn = 32;  // where a file name is typed
inline constexpr int kPromptColour = 9;
inline constexpr int kAnswerColour = 10;

void clearMessageRow(Editor& editor, int width);

// Prints a prompt at the start of the message row, in the prompt colour, after the short clear.
void showPrompt(Editor& editor, std::string_view prompt);

// Prints a message or question at column 15, in the answer colour, after the long clear.
void showMessage(Editor& editor, std::string_view message);

// The file name a save or load works on; nothing when the user cancelled (already beeped and
// cleared). An empty answer stands for the palette name.
Task<std::optional<std::string>> askFileName(Editor& editor, std::string_view prompt);

// Nine tones rising from the first.
inline constexpr int kFirstSuccessTone = 100;
Task<> playSuccessTones(Editor& editor);

// The end of a completed save or load: the success tones, the file closed, the row cleared,
// and the file's name as the palette name.
Task<Point> finishFileCommand(Editor& editor, const std::string& fileName);
Task<> playFailureTones(Editor& editor);

}  // namespace krombix
