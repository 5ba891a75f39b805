// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/stepping.h"

#include "core/menu_bar.h"

namespace krombix {

namespace {

constexpr float kTopLevel = 63;
constexpr float kLastEntry = kPaletteSize - 1;

bool stepsRed(float item) {
    return item == menu::kRed || item == menu::kAll;
}
bool stepsGreen(float item) {
    return item == menu::kGreen || item == menu::kAll;
}
bool stepsBlue(float item) {
    return item == menu::kBlue || item == menu::kAll;
}

// All three wrap at the end they were stepped towards, whether they were stepped or not.
void wrapLevels(WorkingColour& colour, float by) {
    for (float* level : {&colour.red, &colour.green, &colour.blue}) {
        if (by > 0 && *level > kTopLevel) *level = 0;
        if (by < 0 && *level < 0) *level = kTopLevel;
    }
}

Task<Point> step(Editor& editor, float by) {
    // Items past col# have nothing to step; the entry is still written back on the 64 levels.
    if (editor.menuItem > menu::kColourNumber) co_await editor.console.beep();
    if (editor.menuItem == menu::kColourNumber) {
        editor.colourNumber = editor.colourNumber + by;
        if (editor.colourNumber > kLastEntry) editor.colourNumber = 0;
        if (editor.colourNumber < 0) editor.colourNumber = kLastEntry;
        co_return Point::Refresh;
    }
    WorkingColour& colour = editor.colour;
    if (stepsRed(editor.menuItem)) colour.red = colour.red + by;
    if (stepsGreen(editor.menuItem)) colour.green = colour.green + by;
    if (stepsBlue(editor.menuItem)) colour.blue = colour.blue + by;
    wrapLevels(colour, by);
    storeWorkingColour(colour, editor.store, editor.colourNumber);
    co_return Point::Refresh;
}

}  // namespace

Task<Point> stepUp(Editor& editor) {
    return step(editor, 1);
}

Task<Point> stepDown(Editor& editor) {
    return step(editor, -1);
}

}  // namespace krombix
