// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/message_row.h"

#include "commands/palette_file.h"

namespace krombix {

namespace {

bool isCancel(std::string_view answer) {
    return answer == "none" || answer == "NONE";
}

// Blanks and commas cannot stand in a file name.
bool isRefusedName(std::string_view answer) {
    return answer.find_first_of(", ") != std::string_view::npos;
}

}  // namespace

void clearMessageRow(Editor& editor, int width) {
    editor.console.moveCursor(kMessageRow, kClearedColumn);
    editor.console.printLine(std::string(static_cast<std::size_t>(width), ' '));
}

void showPrompt(Editor& editor, std::string_view prompt) {
    clearMessageRow(editor, kShortClear);
    editor.console.moveCursor(kMessageRow, kClearedColumn);
    editor.console.setTextColour(kPromptColour);
    editor.console.printLine(prompt);
}

void showMessage(Editor& editor, std::string_view message) {
    clearMessageRow(editor, kLongClear);
    editor.console.moveCursor(kMessageRow, kMessageColumn);
    editor.console.setTextColour(kAnswerColour);
    editor.console.printLine(message);
}

Task<std::optional<std::string>> askFileName(Editor& editor, std::string_view prompt) {
    showPrompt(editor, prompt);
    editor.console.setTextColour(kAnswerColour);
    for (;;) {
        editor.console.moveCursor(kMessageRow, kFileNameColumn);
        std::string answer = co_await editor.console.readLine();
        if (answer.empty()) answer = editor.paletteName;
        if (isCancel(answer)) {
            co_await editor.console.beep();
            clearMessageRow(editor, kShortClear);
            co_return std::nullopt;
        }
        if (!isRefusedName(answer)) co_return answer;
        // Refused: asked again over the old answer, with the prompt left standing.
        co_await editor.console.beep();
    }
}

Task<> playSuccessTones(Editor& editor) {
    for (int frequency = kFirstSuccessTone; frequency <= 500; frequency += 50) {
        co_await editor.console.tone(frequency, 1);
    }
}

Task<Point> finishFileCommand(Editor& editor, const std::string& fileName) {
    co_await playSuccessTones(editor);
    editor.files.close(kPaletteFileNumber);
    co_await editor.files.changesKept();
    clearMessageRow(editor, kShortClear);
    editor.paletteName = fileName;
    co_return Point::Refresh;
}

Task<> playFailureTones(Editor& editor) {
    for (int frequency = 200; frequency >= 100; frequency -= 50) {
        co_await editor.console.tone(frequency, 5);
    }
}

}  // namespace krombix
