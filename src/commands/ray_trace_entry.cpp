// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>
#include <optional>
#include <string_view>

#include "commands/message_row.h"
#include "commands/palette_commands.h"
#include "services/conversions.h"
#include "services/failure.h"

namespace krombix {

namespace {

constexpr int kRayTraceAnswerColumn = 26;

// A typed fraction as a binary32, or nothing when it is no number the entry can take: a value
// that parseNumber refuses or that overflows the binary32 gets the same answer as one outside
// 0..1, instead of ending the program or passing for a disk failure.
std::optional<float> typedFraction(std::string_view text) {
    try {
        return toBinary32(parseNumber(text));
    } catch (const Failure&) {
        return std::nullopt;
    }
}

bool isFraction(std::optional<float> value) {
    return value && *value >= 0 && *value <= 1;
}

Task<float> askFraction(Editor& editor, std::string_view prompt) {
    for (;;) {
        showPrompt(editor, prompt);
        editor.console.setTextColour(kAnswerColour);
        editor.console.moveCursor(kMessageRow, kRayTraceAnswerColumn);
        const std::string answer = co_await editor.console.readLine();
        const std::optional<float> value = typedFraction(answer);
        if (isFraction(value)) co_return *value;
        co_await editor.console.beep();
    }
}

std::int16_t toComponent(float fraction) {
    return roundToInteger(static_cast<long double>(fraction) * 255);
}

}  // namespace

Task<Point> enterRayTraceValues(Editor& editor) {
    float red = co_await askFraction(editor, "ray trace RED value?");
    float green = co_await askFraction(editor, "ray trace GREEN value?");
    float blue = co_await askFraction(editor, "ray trace BLUE value?");
    auto index = static_cast<std::size_t>(currentIndex(editor.colourNumber));
    editor.store.working.red[index] = toComponent(red);
    editor.store.working.green[index] = toComponent(green);
    editor.store.working.blue[index] = toComponent(blue);
    clearMessageRow(editor, kShortClear);
    co_return Point::Refresh;
}

}  // namespace krombix
