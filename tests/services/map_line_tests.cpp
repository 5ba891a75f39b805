// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "services/failure.h"
#include "services/map_line.h"

namespace krombix {
namespace {

// Checks the text form of a line of three 16-bit numbers in both directions. Formatting is
// compared with fixed strings, parsing with the components and the failure number that a line
// should give, and a last test feeds formatted lines back through the parser.
TEST(MapFormat, FormatsDigitsWithOneBlankBetween) {
    EXPECT_EQ(formatMapLine(255, 128, 0), "255 128 0");
    EXPECT_EQ(formatMapLine(0, 0, 0), "0 0 0");
    EXPECT_EQ(formatMapLine(-5, 300, -32768), "-5 300 -32768") << "negatives keep their sign";
}

struct Parsed {
    // No line in the table gives -1, so a component still at -1 shows that parsing stopped before
    // storing it.
    std::array<std::int16_t, 3> components{-1, -1, -1};
    std::optional<int> failure;
};

// The components are passed to be filled in place, so those stored before a failure survive it:
// "10 20" leaves 10, -1, -1 with failure 5.
Parsed parse(std::string_view line) {
    Parsed parsed;
    try {
        parseMapLine(line, parsed.components[0], parsed.components[1], parsed.components[2]);
    } catch (const Failure& failure) {
        parsed.failure = failure.number;
    }
    return parsed;
}

TEST(MapFormat, TakesTheFirstThreeFieldsOfALine) {
    struct Case {
        std::string_view line;
        std::array<std::int16_t, 3> components;
        std::optional<int> failure;
    };
    // Halves go to the even neighbour: 10.5 gives 10, 11.5 gives 12 and -2.5 gives -2. 40000 is
    // above 32767, so it fails with 6 before anything is stored.
    const Case cases[] = {
        {"255 128 0", {255, 128, 0}, {}},
        {"  10 20 30  ", {10, 20, 30}, {}},
        {"10\t20\t30", {10, 20, 30}, {}},
        {"  4  12  20", {4, 12, 20}, {}},
        {"10 20 30 40", {10, 20, 30}, {}},
        {"0 0 84 by K.A. Eastwood, of Townsville 1990", {0, 0, 84}, {}},
        {"10.5 11.5 -2.5", {10, 12, -2}, {}},
        {"abc def ghi", {0, 0, 0}, {}},
        {"-5 300 0", {-5, 300, 0}, {}},
        {"&H1F 0 0", {31, 0, 0}, {}},
        {"10,20,30", {10, -1, -1}, 5},
        {"10 20", {10, -1, -1}, 5},
        {"", {0, -1, -1}, 5},
        {"40000 0 0", {-1, -1, -1}, 6},
        {"1 2 0.5%", {1, 2, -1}, 13},
        {"1 1e999 0", {1, -1, -1}, 6},
    };
    for (const Case& c : cases) {
        Parsed parsed = parse(c.line);
        EXPECT_EQ(parsed.components, c.components) << c.line;
        EXPECT_EQ(parsed.failure, c.failure) << c.line;
    }
}

TEST(MapFormat, EveryWrittenLineReadsBackAsItself) {
    // The counter is an int, so passing 32767 ends the loop instead of wrapping. The second
    // component is -v - 1 because -v has no 16-bit value for -32768, whereas -v - 1 gives 32767.
    for (int value = -32768; value <= 32767; value += 7) {
        auto v = static_cast<std::int16_t>(value);
        Parsed parsed = parse(formatMapLine(v, static_cast<std::int16_t>(-v - 1), 0));
        EXPECT_EQ(parsed.components,
                  (std::array<std::int16_t, 3>{v, static_cast<std::int16_t>(-v - 1), 0}));
    }
}

}  // namespace
}  // namespace krombix
