// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/cell_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/terminal/cell_frame.h"

namespace krombix {
namespace {

const std::string kWholeFrameStart = "\x1b[0;48;2;0;0;0m\x1b[H\x1b[2J";

std::unique_ptr<ScreenImage> graphicsScreen() {
    auto screen = std::make_unique<ScreenImage>();
    screen->mode = DisplayMode::Graphics;
    screen->rows = ScreenImage::kGraphicsRows;
    screen->registers = kStandardRegisters;
    for (Cell& cell : screen->cells) cell = Cell{' ', 15};
    return screen;
}

void write(ScreenImage& screen, int row, int column, char character, std::uint8_t attribute) {
    screen.cells[static_cast<std::size_t>((row - 1) * ScreenImage::kColumns + column - 1)] =
        Cell{static_cast<std::uint8_t>(character), attribute};
}

void fillPixels(ScreenImage& screen, int x0, int y0, int x1, int y1, std::uint8_t attribute) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            screen.pixels[static_cast<std::size_t>(y * 640 + x)] = attribute;
    }
}

// The pixels of whole cells, as the colour window's box covers them.
void fillCells(ScreenImage& screen, int row0, int column0, int row1, int column1,
               std::uint8_t attribute) {
    fillPixels(screen, (column0 - 1) * 8, (row0 - 1) * 16, column1 * 8 - 1, row1 * 16 - 1,
               attribute);
}

class CellRendererTest : public ::testing::Test {
protected:
    std::string render() { return renderer.render(composeFrame(*screen)); }
    // The first frame, whose whole output the tests of later frames do not look at.
    void drawFirstFrame() { ASSERT_FALSE(render().empty()); }

    std::unique_ptr<ScreenImage> screen = graphicsScreen();
    CellRenderer renderer{ColourDepth::Direct};
};

TEST_F(CellRendererTest, FirstFrameClearsThenDrawsEveryCellRowByRow) {
    write(*screen, 1, 1, 'A', 15);
    std::string expected = kWholeFrameStart + "\x1b[38;2;255;255;255mA" + std::string(79, ' ');
    for (int row = 2; row <= 30; ++row) {
        expected += "\x1b[" + std::to_string(row) + ";1H" + std::string(80, ' ');
    }
    EXPECT_EQ(render(), expected);
}

TEST_F(CellRendererTest, OneChangedCellIsAllThatIsWritten) {
    drawFirstFrame();
    write(*screen, 4, 28, '1', 10);
    EXPECT_EQ(render(), "\x1b[4;28H\x1b[38;2;85;255;85m1");
    EXPECT_EQ(render(), "");
    write(*screen, 4, 29, '2', 10);
    write(*screen, 4, 31, '3', 15);
    // The cursor already stands after the 1.
    EXPECT_EQ(render(), "2\x1b[4;31H\x1b[38;2;255;255;255m3");
}

TEST_F(CellRendererTest, RegisterChangeRecoloursOnlyTheWindowCells) {
    fillCells(*screen, 2, 2, 3, 4, 2);
    fillPixels(*screen, 6, 16, 15, 47, 2);  // partly covers column 1: stays a character cell
    write(*screen, 2, 1, '|', 15);
    drawFirstFrame();
    screen->registers[2] = Rgb6{1, 0, 0};
    EXPECT_EQ(render(), "\x1b[2;2H\x1b[48;2;4;0;0m   \x1b[3;2H   ");
    write(*screen, 5, 5, 'x', 10);
    EXPECT_EQ(render(), "\x1b[5;5H\x1b[38;2;85;255;85;48;2;0;0;0mx");
}

TEST_F(CellRendererTest, WindowCellHidesTheCharacterUnderIt) {
    write(*screen, 3, 3, 'Z', 15);
    fillCells(*screen, 3, 3, 3, 3, 12);
    const CellFrame frame = composeFrame(*screen);
    EXPECT_EQ(frame.at(3, 3).character, ' ');
    EXPECT_EQ(frame.at(3, 3).background, (TerminalColour{255, 85, 85}));
}

// Inverted whole in overwrite mode; in insert mode its lower half in the text colour, a lower half
// block, as the window and the page show it.
TEST_F(CellRendererTest, CursorMarkIsInvertedOrTheLowerHalfAndGoesAway) {
    write(*screen, 16, 26, 'A', 10);
    drawFirstFrame();
    screen->cursorMark = CursorMark{true, 16, 26, false, 10};
    EXPECT_EQ(render(), "\x1b[16;26H\x1b[38;2;0;0;0;48;2;85;255;85mA");
    screen->cursorMark.lowerHalf = true;
    EXPECT_EQ(render(), "\x1b[16;26H\x1b[38;2;85;255;85;48;2;0;0;0m\u2584");
    screen->cursorMark.column = 27;  // on a blank, at the end of the text
    EXPECT_EQ(render(), "\x1b[16;26HA\u2584");
    screen->cursorMark.shown = false;
    EXPECT_EQ(render(), "\x1b[16;27H ");
}

TEST_F(CellRendererTest, TextModeUsesTheFixedColoursNotTheRegisters) {
    screen->mode = DisplayMode::Text;
    screen->rows = ScreenImage::kTextRows;
    screen->registers[7] = Rgb6{63, 0, 0};
    write(*screen, 1, 1, 'T', 7);
    const std::string out = render();
    EXPECT_EQ(out.rfind(kWholeFrameStart + "\x1b[38;2;170;170;170mT", 0), 0u);
    EXPECT_EQ(out.find("\x1b[26;1H"), std::string::npos);
}

TEST_F(CellRendererTest, ModeChangeRedrawsTheWholeScreen) {
    drawFirstFrame();
    screen->mode = DisplayMode::Text;
    screen->rows = ScreenImage::kTextRows;
    EXPECT_EQ(render().rfind(kWholeFrameStart, 0), 0u);
}

TEST_F(CellRendererTest, CellsBeyondTheTerminalAreNotDrawnUntilItGrows) {
    renderer.setTerminalSize(40, 10);
    write(*screen, 1, 40, 'a', 15);
    write(*screen, 1, 41, 'b', 15);
    write(*screen, 11, 1, 'c', 15);
    const std::string small = render();
    EXPECT_NE(small.find('a'), std::string::npos);
    EXPECT_EQ(small.find('b'), std::string::npos);
    EXPECT_EQ(small.find('c'), std::string::npos);
    EXPECT_EQ(small.find(";41H"), std::string::npos);

    renderer.setTerminalSize(80, 30);
    const std::string grown = renderer.redraw();
    EXPECT_EQ(grown.rfind(kWholeFrameStart, 0), 0u);
    EXPECT_NE(grown.find('b'), std::string::npos);
    EXPECT_NE(grown.find('c'), std::string::npos);
    EXPECT_EQ(render(), "");
}

TEST_F(CellRendererTest, GlyphsThatMayBeWideAreFollowedByACursorMove) {
    drawFirstFrame();
    write(*screen, 2, 2, '\x01', 15);  // a smiling face
    write(*screen, 2, 3, 'x', 15);
    EXPECT_EQ(render(), "\x1b[2;2H\x1b[38;2;255;255;255m\xe2\x98\xba\x1b[2;3Hx");
}

TEST(CellRendererColourTest, WithoutTrueColourTheNearest256ColourIsUsed) {
    auto screen = graphicsScreen();
    CellRenderer renderer(ColourDepth::Indexed256);
    EXPECT_EQ(renderer.render(composeFrame(*screen)).rfind("\x1b[0;48;5;16m\x1b[H\x1b[2J", 0), 0u);
    write(*screen, 4, 28, '1', 10);
    EXPECT_EQ(renderer.render(composeFrame(*screen)), "\x1b[4;28H\x1b[38;5;83m1");
    write(*screen, 4, 28, '1', 9);
    EXPECT_EQ(renderer.render(composeFrame(*screen)), "\x1b[4;28H\x1b[38;5;63m1");
}

TEST(CellRendererColourTest, NearestIndexedColourPrefersTheGreyRampForGreys) {
    EXPECT_EQ(nearestIndexedColour({0, 0, 0}), 16);
    EXPECT_EQ(nearestIndexedColour({255, 255, 255}), 231);
    EXPECT_EQ(nearestIndexedColour({128, 128, 128}), 244);
    EXPECT_EQ(nearestIndexedColour({255, 85, 85}), 203);
}

TEST(CellRendererColourTest, OnlyAnnouncedTrueColourIsUsed) {
    EXPECT_EQ(colourDepthFromColorTerm("truecolor"), ColourDepth::Direct);
    EXPECT_EQ(colourDepthFromColorTerm("24bit"), ColourDepth::Direct);
    EXPECT_EQ(colourDepthFromColorTerm(nullptr), ColourDepth::Indexed256);
    EXPECT_EQ(colourDepthFromColorTerm(""), ColourDepth::Indexed256);
    EXPECT_EQ(colourDepthFromColorTerm("yes"), ColourDepth::Indexed256);
}

void expectNoControlBytes(const std::string& out) {
    for (std::size_t index = 0; index < out.size(); ++index) {
        const auto byte = static_cast<unsigned char>(out[index]);
        const bool allowed = byte == 0x1b || byte == '\r' || byte == '\n';
        EXPECT_TRUE((byte >= 0x20 && byte != 0x7f) || allowed)
            << "byte " << int(byte) << " at " << index;
    }
}

TEST(CellRendererSafetyTest, NoCellContentReachesTheTerminalAsAControlByte) {
    for (const DisplayMode mode : {DisplayMode::Graphics, DisplayMode::Text}) {
        for (const ColourDepth depth : {ColourDepth::Direct, ColourDepth::Indexed256}) {
            auto screen = graphicsScreen();
            screen->mode = mode;
            CellRenderer renderer(depth);
            renderer.render(composeFrame(*screen));
            for (int code = 0; code < 256; ++code) {
                write(*screen, 1 + code / 80, 1 + code % 80, static_cast<char>(code),
                      static_cast<std::uint8_t>(code));
            }
            expectNoControlBytes(renderer.render(composeFrame(*screen)));
        }
    }
}

}  // namespace
}  // namespace krombix
