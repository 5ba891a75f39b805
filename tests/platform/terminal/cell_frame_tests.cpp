// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/cell_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/vga_display.h"
#include "platform/headless/headless_machine.h"

namespace krombix {
namespace {

// Keeps one frame through a series of screen changes. The helpers draw and record the damage
// together; a test that sets registers or the mark directly must record whatever damage it wants
// reported.
class FrameUpdate : public ::testing::Test {
protected:
    FrameUpdate() {
        screen->mode = DisplayMode::Graphics;
        screen->rows = ScreenImage::kGraphicsRows;
        screen->registers = kStandardRegisters;
        // Updating starts from a frame that matches the screen, so one is composed before anything
        // is drawn.
        frame = composeFrame(*screen);
    }
    // Rows and columns count from 1, pixels from 0, and the damaged corners are inclusive. Row 4,
    // column 28 damages x 216 to 223 and y 48 to 63.
    void writeCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        screen->cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)] =
            Cell{character, attribute};
        damage.addPixels((column - 1) * 8, (row - 1) * 16, column * 8 - 1, row * 16 - 1);
    }
    void fillBox(int x0, int y0, int x1, int y1, std::uint8_t attribute) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                screen->pixels[static_cast<std::size_t>(y * 640 + x)] = attribute;
        }
        damage.addPixels(x0, y0, x1, y1);
    }
    // The frame brought up to date must be the frame composed afresh.
    void expectUpToDate() {
        updateFrame(frame, *screen, damage);
        damage.clear();
        EXPECT_EQ(frame, composeFrame(*screen));
    }

    std::unique_ptr<ScreenImage> screen = std::make_unique<ScreenImage>();
    CellFrame frame;
    Damage damage;
};

TEST_F(FrameUpdate, FollowsCellsBoxesRegistersAndTheMark) {
    // The edges fall inside cells on purpose. Columns 2 to 16 of rows 2 to 8 are covered whole,
    // while the cells around them are covered only in part.
    fillBox(6, 9, 129, 132, 2);
    writeCell(4, 28, '7', 10);
    expectUpToDate();

    screen->registers[2] = Rgb6{63, 0, 0};  // the window's colour, with no pixel damaged
    damage.any = damage.registersChanged = true;
    expectUpToDate();
    // Comparing two frames would not notice a colour wrong in both, so one cell is also checked by
    // value.
    EXPECT_EQ(frame.at(5, 5).background, (TerminalColour{255, 0, 0}));

    screen->cursorMark = CursorMark{true, 16, 32, false, 10};
    damage.addPixels(31 * 8, 15 * 16, 32 * 8 - 1, 16 * 16 - 1);
    expectUpToDate();
    // The damage was cleared by the last check and stays empty. The update must still find both
    // the cell the mark left and the one it entered, so empty damage is no reason to return early.
    screen->cursorMark = CursorMark{true, 16, 33, true, 10};  // moved, nothing else damaged
    expectUpToDate();
    screen->cursorMark = CursorMark{};
    expectUpToDate();

    screen->registers[10] = Rgb6{0, 0, 63};
    damage.any = damage.registersChanged = true;
    expectUpToDate();
    EXPECT_EQ(frame.at(4, 28).foreground, (TerminalColour{0, 0, 255}));
}

// The number of rows drops from 30 to 25, so the old frame cannot be patched cell by cell.
TEST_F(FrameUpdate, AModeSwitchComposesTheWholeFrame) {
    screen->mode = DisplayMode::Text;
    screen->rows = ScreenImage::kTextRows;
    damage.any = damage.modeChanged = true;
    expectUpToDate();
    EXPECT_EQ(frame.rows, 25);
}

// A back-end that draws the cells as characters, as the terminal does.
class CellsOnlyMachine : public HeadlessMachine {
public:
    // The one difference between the two machines, so any difference between the frames comes from
    // it.
    bool showsGlyphPixels() const override { return false; }
};

// The console leaves the glyphs out of the pixels for such a back-end, and paints them in only
// under a box or the line editor's mark: the frame composed from that screen is the frame of the
// screen with every glyph painted, whatever is drawn over what.
TEST(FrameWithoutGlyphPixels, IsTheFrameOfTheScreenWithTheGlyphsPainted) {
    // Declared before the displays built on them, so they are destroyed after them.
    HeadlessMachine painting;
    CellsOnlyMachine cellsOnly;
    auto painted = std::make_unique<VgaDisplay>(painting);
    auto omitted = std::make_unique<VgaDisplay>(cellsOnly);
    const std::uint8_t fullBlock = 219, leftHalf = 221;
    // The steps build on one another and run on the same two displays, so their order matters: a
    // later box or mark lands on what earlier steps left. The name tells which step failed.
    const std::vector<std::pair<std::string, std::function<void(VgaDisplay&)>>> steps = {
        {"graphics mode", [](VgaDisplay& d) { d.setMode(12); }},
        {"glyphs: a letter, full blocks lit and unlit, a blank in a colour",
         [&](VgaDisplay& d) {
             d.writeCell(2, 2, 'A', 15);
             d.writeCell(2, 3, fullBlock, 4);
             // A full block in attribute 0 lights every pixel in the colour of an empty screen, so
             // the pixels alone do not show that there is a glyph.
             d.writeCell(2, 4, fullBlock, 0);
             d.writeCell(2, 5, ' ', 9);
             // The two half blocks fill x 40 to 43 of column 6 and leave 44 to 47 unlit. The boxes
             // further down cover just that unlit part: in attribute 2 the upper cell becomes one
             // even colour, in attribute 5 the lower one stays in two.
             d.writeCell(2, 6, leftHalf, 2);
             d.writeCell(3, 6, leftHalf, 2);
         }},
        {"a box over whole cells", [](VgaDisplay& d) { d.fillBox(16, 32, 39, 47, 4); }},
        {"a box over part of a letter", [](VgaDisplay& d) { d.fillBox(0, 16, 11, 31, 4); }},
        {"a box over the unlit half of a half block, in the glyph's colour",
         [](VgaDisplay& d) { d.fillBox(44, 16, 47, 31, 2); }},
        {"a box over the unlit half of a half block, in another colour",
         [](VgaDisplay& d) { d.fillBox(44, 32, 47, 47, 5); }},
        {"a letter over a box", [](VgaDisplay& d) { d.writeCell(3, 3, 'x', 14); }},
        {"the whole mark on a full block",
         [](VgaDisplay& d) { d.showCursorMark(2, 3, false, 15); }},
        {"the insert mark on a letter", [](VgaDisplay& d) { d.showCursorMark(2, 2, true, 12); }},
        {"a letter under the mark", [](VgaDisplay& d) { d.writeCell(2, 2, 'B', 15); }},
        {"the mark hidden", [](VgaDisplay& d) { d.hideCursorMark(); }},
        {"a box over the cell the mark left", [](VgaDisplay& d) { d.fillBox(8, 16, 15, 31, 1); }},
        {"rows scrolled up over the boxes", [](VgaDisplay& d) { d.scrollUp(1, 3); }},
        {"a box over the scrolled rows", [](VgaDisplay& d) { d.fillBox(0, 0, 63, 31, 3); }},
        {"the screen cleared", [](VgaDisplay& d) { d.clear(); }},
        {"a full block after the clearing",
         [&](VgaDisplay& d) { d.writeCell(1, 1, fullBlock, 6); }},
        {"text mode",
         [&](VgaDisplay& d) {
             d.setMode(0);
             d.writeCell(1, 1, fullBlock, 14);
             d.showCursorMark(1, 2, false, 15);
         }},
    };
    for (const auto& [name, step] : steps) {
        step(*painted);
        step(*omitted);
        // The frames are compared, not the screens, since the pixels of the two screens may
        // differ. Checking after every step shows the first one that goes wrong.
        EXPECT_EQ(composeFrame(omitted->screen()), composeFrame(painted->screen())) << name;
    }
}

}  // namespace
}  // namespace krombix
