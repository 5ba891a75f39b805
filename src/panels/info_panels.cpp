// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/info_panels.h"

#include <algorithm>
#include <string>

#include "services/conversions.h"

namespace krombix {

namespace {

constexpr int kValueColour = 10;
constexpr int kRestingColour = 15;

using namespace panel;
constexpr int kShownNameLength = 12;

// Blanks the value cell, then prints the value in it; printing blanks erases the old one.
template <typename PrintValue>
void rewriteCell(Console& console, int row, int column, int blanks, PrintValue printValue) {
    console.moveCursor(row, column);
    console.printLine(std::string(static_cast<std::size_t>(blanks), ' '));
    console.moveCursor(row, column);
    console.setTextColour(kValueColour);
    printValue();
    console.setTextColour(kRestingColour);
}

void rewriteNumberCell(Console& console, int row, int column, int blanks, float value) {
    rewriteCell(console, row, column, blanks, [&] { console.printNumberLine(value); });
}

float clampLevel(float level) {
    return std::clamp(level, 0.0f, 63.0f);
}

}  // namespace

std::int32_t registerColour(const WorkingColour& colour) {
    const std::int32_t packed = roundToInteger32(packColour(colour));
    if (packed == kKeepRegister) return packed;
    // Clamping leaves a colour that lies in 0..63 as it is.
    WorkingColour shown{clampLevel(colour.red), clampLevel(colour.green), clampLevel(colour.blue)};
    return roundToInteger32(packColour(shown));
}

Point refreshPanels(Editor& editor) {
    Console& console = editor.console;
    editor.colour = loadWorkingColour(editor.store, editor.colourNumber);
    const WorkingColour& colour = editor.colour;

    rewriteNumberCell(console, kRedRow, kLevelColumn, 20, colour.red);
    rewriteNumberCell(console, kGreenRow, kLevelColumn, 20, colour.green);
    rewriteNumberCell(console, kBlueRow, kLevelColumn, 20, colour.blue);
    rewriteCell(console, kPackedRow, kLevelColumn, 20,
                [&] { console.printNumberLine(packColour(colour)); });
    rewriteCell(console, kNameRow, kLevelColumn, kShownNameLength, [&] {
        console.printLine(rightPart(toUpper(editor.paletteName), kShownNameLength));
    });
    rewriteNumberCell(console, kRedRow, kFractionColumn, 19, rayTraceFraction(colour.red));
    rewriteNumberCell(console, kGreenRow, kFractionColumn, 19, rayTraceFraction(colour.green));
    rewriteNumberCell(console, kBlueRow, kFractionColumn, 19, rayTraceFraction(colour.blue));

    auto index = static_cast<std::size_t>(currentIndex(editor.colourNumber));
    const PaletteTable& working = editor.store.working;
    rewriteCell(console, kPackedRow, kFractionColumn, 14, [&] {
        console.printNumber(working.red[index]);
        console.printNumber(working.green[index]);
        console.printNumberLine(working.blue[index]);
    });
    rewriteNumberCell(console, kNameRow, kColourNumberColumn, 4, editor.colourNumber);

    console.setPaletteRegister(kColourWindowAttribute, registerColour(colour));
    console.fillBox(6, 9, 129, 132, kColourWindowAttribute);
    return Point::Menu;
}

}  // namespace krombix
