// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/conversions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <iomanip>
#include <string>

#include "services/failure.h"

namespace krombix {
namespace {

// The error number of the failure that the call raises, 0 when it raises none.
int failureNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

struct ParsedText {
    std::string text;
    double value;
};

// What a test is given names it, its long texts cut short.
std::string shortText(const std::string& text) {
    constexpr std::size_t kLongest = 24, kEnds = 8;
    if (text.size() <= kLongest) return ::testing::PrintToString(text);
    return ::testing::PrintToString(text.substr(0, kEnds)) + "..." +
           ::testing::PrintToString(text.substr(text.size() - kEnds)) + " (" +
           std::to_string(text.size()) + " characters)";
}

void PrintTo(const ParsedText& parsed, std::ostream* out) {
    *out << shortText(parsed.text);
}

class ParseNumberValue : public testing::TestWithParam<ParsedText> {};

TEST_P(ParseNumberValue, GivesTheNumberAtTheStart) {
    const auto& [text, value] = GetParam();
    EXPECT_EQ(parseNumber(text), value) << '"' << text << '"';
}

INSTANTIATE_TEST_SUITE_P(WorkedInputs, ParseNumberValue,
                         testing::Values(ParsedText{"0.5", 0.5}, ParsedText{" 12abc", 12},
                                         ParsedText{"1 2 3", 123}, ParsedText{"- 5", -5},
                                         ParsedText{"2.5E2", 250}, ParsedText{"1d-1", 0.1},
                                         ParsedText{"1,5", 1}, ParsedText{"abc", 0},
                                         ParsedText{"&H1F", 31}, ParsedText{"&17", 15},
                                         ParsedText{"12%", 12}));

INSTANTIATE_TEST_SUITE_P(
    DecimalForm, ParseNumberValue,
    testing::Values(ParsedText{"", 0}, ParsedText{"-", 0}, ParsedText{".", 0}, ParsedText{"+7", 7},
                    ParsedText{"\t\n 42", 42}, ParsedText{"\r5", 5}, ParsedText{"1\t2\n3\r4", 1234},
                    ParsedText{". 5", 0.5}, ParsedText{"1 E 2", 100}, ParsedText{"1.2.3", 1.2},
                    ParsedText{"1-2", 1}, ParsedText{"+-5", 0}, ParsedText{"1E", 1},
                    ParsedText{"1E+", 1}, ParsedText{"1E+-5", 1}, ParsedText{"1E5.5", 100000},
                    ParsedText{"2.5d+2", 250}, ParsedText{".000125e3", 0.125},
                    ParsedText{"1E-99999", 0}, ParsedText{"0E99999", 0}, ParsedText{"1e39", 1e39},
                    ParsedText{"1.7976931348623155E308", std::nextafter(DBL_MAX, 0.0)},
                    ParsedText{"12#", 12}, ParsedText{"12!", 12}, ParsedText{"12 %", 12},
                    ParsedText{"-32768%", -32768}, ParsedText{"-2147483648&", -2147483648.0},
                    ParsedText{"1 2.5x%", 12.5}));

// Digits past the 18th count as zeros: 2^53 + 1 written with a tail just above it reads as
// exactly halfway and goes to the even neighbour.
INSTANTIATE_TEST_SUITE_P(SignificantDigits, ParseNumberValue,
                         testing::Values(ParsedText{"9007199254740993", 9007199254740992.0},
                                         ParsedText{"9007199254740993.0001", 9007199254740992.0},
                                         ParsedText{"90071992547409930001E-4", 9007199254740992.0},
                                         ParsedText{"9007199254740995", 9007199254740996.0},
                                         ParsedText{"12345678901234567890123",
                                                    1.2345678901234568e22},
                                         ParsedText{"0.000000000000000000001", 1e-21}));

INSTANTIATE_TEST_SUITE_P(
    AmpersandForms, ParseNumberValue,
    testing::Values(ParsedText{"&hff", 255}, ParsedText{"&HFFFF", -1}, ParsedText{"&H7FFF", 32767},
                    ParsedText{"&H8000", -32768}, ParsedText{"&H10000", 65536},
                    ParsedText{"&HFFFFFFFF", -1}, ParsedText{"&H80000000", -2147483648.0},
                    ParsedText{"&o17", 15}, ParsedText{"&O177777", -1}, ParsedText{"&", 0},
                    ParsedText{"&H", 0}, ParsedText{"&9", 0}, ParsedText{"&H1 F", 1},
                    ParsedText{"& 17", 0}, ParsedText{"&H0000000000FF", 255},
                    ParsedText{"&HFFFF%", -1}, ParsedText{"&H10000&", 65536},
                    ParsedText{" \t\n&H1F", 31}, ParsedText{"&H1G", 1}, ParsedText{"&18", 1}));

// Only the first 255 characters after the leading blanks (after an ampersand prefix) count.
INSTANTIATE_TEST_SUITE_P(LookedAtCharacters, ParseNumberValue,
                         testing::Values(ParsedText{std::string(254, '0') + "7", 7},
                                         ParsedText{std::string(255, '0') + "7", 0},
                                         ParsedText{
                                             std::string(40, ' ') + std::string(254, '0') + "7", 7},
                                         ParsedText{std::string(252, '0') + "0.5%", 0.5},
                                         ParsedText{"&H" + std::string(254, '0') + "1F", 1}));

TEST(ParseNumber, LoneSignGivesPositiveZero) {
    EXPECT_FALSE(std::signbit(parseNumber("-")));
    EXPECT_FALSE(std::signbit(parseNumber("-0")));
}

struct RefusedText {
    std::string text;
    int failure;
};

void PrintTo(const RefusedText& refused, std::ostream* out) {
    *out << shortText(refused.text);
}

class ParseNumberFailure : public testing::TestWithParam<RefusedText> {};

TEST_P(ParseNumberFailure, RaisesItsNumber) {
    const RefusedText& refused = GetParam();
    EXPECT_EQ(failureNumberOf([&] { parseNumber(refused.text); }), refused.failure)
        << '"' << refused.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    TypeMarksAndOverflow, ParseNumberFailure,
    testing::Values(
        RefusedText{"0.5%", error::kTypeMismatch}, RefusedText{"1E309", error::kOverflow},
        RefusedText{"1E99999", error::kOverflow}, RefusedText{"-1E309", error::kOverflow},
        RefusedText{"1.7976931348623157E308", error::kOverflow},
        RefusedText{"%", error::kTypeMismatch}, RefusedText{"-%", error::kTypeMismatch},
        RefusedText{"12.%", error::kTypeMismatch}, RefusedText{"1E2%", error::kTypeMismatch},
        RefusedText{"32768%", error::kTypeMismatch}, RefusedText{"-32769%", error::kTypeMismatch},
        RefusedText{"1.5&", error::kTypeMismatch}, RefusedText{"-&", error::kTypeMismatch},
        RefusedText{"2147483648&", error::kTypeMismatch}, RefusedText{"1D1&", error::kTypeMismatch},
        RefusedText{"&H10000%", error::kTypeMismatch}, RefusedText{"&H%", error::kTypeMismatch},
        RefusedText{"&H100000000", error::kOverflow},
        RefusedText{std::string(251, '0') + "0.5%", error::kTypeMismatch}));

struct Rounding {
    long double value;
    int rounded;  // 0 when it fails
    int failure;
};

void PrintTo(const Rounding& rounding, std::ostream* out) {
    *out << std::setprecision(20) << rounding.value;
}

class RoundToInteger : public testing::TestWithParam<Rounding> {};

TEST_P(RoundToInteger, RoundsHalvesToEven) {
    const Rounding& rounding = GetParam();
    std::int16_t result = 0;
    EXPECT_EQ(failureNumberOf([&] { result = roundToInteger(rounding.value); }), rounding.failure)
        << rounding.value;
    EXPECT_EQ(result, rounding.rounded) << rounding.value;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RoundToInteger,
    testing::Values(Rounding{0.5L, 0, 0}, Rounding{1.5L, 2, 0}, Rounding{2.5L, 2, 0},
                    Rounding{127.5L, 128, 0}, Rounding{-2.5L, -2, 0}, Rounding{-0.5L, 0, 0},
                    Rounding{-1.5L, -2, 0}, Rounding{0.49999999999999999L, 0, 0},
                    Rounding{2.5000000001L, 3, 0}, Rounding{32767.4L, 32767, 0},
                    Rounding{-32768.5L, -32768, 0}, Rounding{32767.5L, 0, error::kOverflow},
                    Rounding{-32768.6L, 0, error::kOverflow}, Rounding{1e30L, 0, error::kOverflow},
                    Rounding{static_cast<long double>(INFINITY), 0, error::kOverflow},
                    Rounding{static_cast<long double>(NAN), 0, error::kOverflow}));

TEST(RoundToInteger32, UsesTheWideRangeWithTheSameRule) {
    EXPECT_EQ(roundToInteger32(2147483646.5L), 2147483646);
    EXPECT_EQ(roundToInteger32(-2147483648.5L), INT32_MIN);
    EXPECT_EQ(roundToInteger32(4144959.0L), 4144959);
    EXPECT_EQ(roundToInteger32(-3.5L), -4);
    EXPECT_EQ(failureNumberOf([] { roundToInteger32(2147483647.5L); }), error::kOverflow);
    EXPECT_EQ(failureNumberOf([] { roundToInteger32(-2147483649.0L); }), error::kOverflow);
}

TEST(ToBinary32, RoundsOnceFromTheExtendedValue) {
    // Through binary64 this would be a tie going down to 1.
    const long double justAboveHalfway = 1.0L + 0x1p-24L + 0x1p-60L;
    EXPECT_EQ(toBinary32(justAboveHalfway), 1.0f + 0x1p-23f);
    EXPECT_EQ(toBinary32(16777217.0L), 16777216.0f);
    EXPECT_EQ(toBinary32(16777219.0L), 16777220.0f);
    EXPECT_EQ(toBinary32(1e-50L), 0.0f);
    EXPECT_EQ(toBinary32(static_cast<long double>(FLT_MAX)), FLT_MAX);
    EXPECT_EQ(toBinary32(0x1.fffffefp127L), FLT_MAX);
}

TEST(ToBinary32, OverflowsBeyondTheRange) {
    EXPECT_EQ(failureNumberOf([] { toBinary32(parseNumber("1e39")); }), error::kOverflow);
    EXPECT_EQ(failureNumberOf([] { toBinary32(-0x1.ffffffp127L); }), error::kOverflow);
    EXPECT_EQ(failureNumberOf([] { toBinary32(static_cast<long double>(INFINITY)); }),
              error::kOverflow);
}

struct Cut {
    std::string text;
    int start;
    int count;
    std::string part;
    int failure;
};

void PrintTo(const Cut& cut, std::ostream* out) {
    *out << shortText(cut.text) << " from " << cut.start << " for " << cut.count;
}

class MidPart : public testing::TestWithParam<Cut> {};

TEST_P(MidPart, CutsOrRefuses) {
    const Cut& cut = GetParam();
    std::string result;
    EXPECT_EQ(failureNumberOf([&] { result = midPart(cut.text, cut.start, cut.count); }),
              cut.failure);
    EXPECT_EQ(result, cut.part);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, MidPart,
                         testing::Values(Cut{"123", 1, 0, "", 0},
                                         Cut{"1 2", 3, -3, "", error::kIllegalFunctionCall},
                                         Cut{"abc", 5, 2, "", 0}, Cut{"abc", 2, 99, "bc", 0},
                                         Cut{"abc", 0, 1, "", error::kIllegalFunctionCall},
                                         Cut{"abc", 0, -1, "", error::kIllegalFunctionCall},
                                         Cut{"abc", 4, 1, "", 0}, Cut{"abc", 3, 1, "c", 0},
                                         Cut{"abcd", 2, 2, "bc", 0}, Cut{"", 1, 1, "", 0}));

TEST(RightPart, TakesTheLastCharacters) {
    EXPECT_EQ(rightPart(" 255", 3), "255");
    EXPECT_EQ(rightPart("-5", 1), "5");
    EXPECT_EQ(rightPart("abc", 0), "");
    EXPECT_EQ(rightPart("abc", 3), "abc");
    EXPECT_EQ(rightPart("abc", 40), "abc");
    EXPECT_EQ(failureNumberOf([] { rightPart("abc", -1); }), error::kIllegalFunctionCall);
}

struct Search {
    int start;
    std::string text;
    std::string pattern;
    int position;
    int failure;
};

void PrintTo(const Search& search, std::ostream* out) {
    *out << shortText(search.pattern) << " in " << shortText(search.text) << " from "
         << search.start;
}

class FindFrom : public testing::TestWithParam<Search> {};

TEST_P(FindFrom, FindsOrRefuses) {
    const Search& search = GetParam();
    int result = 0;
    EXPECT_EQ(
        failureNumberOf([&] { result = findFrom(search.start, search.text, search.pattern); }),
        search.failure);
    EXPECT_EQ(result, search.position);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FindFrom,
    testing::Values(Search{3, "1 2", " ", 0, 0}, Search{1, "1 2", " ", 2, 0},
                    Search{2, "1 2", " ", 2, 0}, Search{1, "", "a", 0, 0}, Search{1, "", "", 0, 0},
                    Search{0, "abc", "b", 0, error::kIllegalFunctionCall},
                    Search{0, "", "", 0, error::kIllegalFunctionCall}, Search{2, "abc", "", 2, 0},
                    Search{3, "abc", "", 3, 0}, Search{4, "abc", "", 0, 0},
                    Search{2, "abcabc", "abc", 4, 0}, Search{5, "abcabc", "abc", 0, 0},
                    Search{1, "abc", "abcd", 0, 0}, Search{1, "ABC", "b", 0, 0},
                    Search{1, "x.map", ".", 2, 0}));

TEST(ToUpper, ChangesSmallLettersOnly) {
    EXPECT_EQ(toUpper("\x84y"), "\x84Y");
    EXPECT_EQ(toUpper("az{`@[AZ09 "), "AZ{`@[AZ09 ");
    EXPECT_EQ(toUpper(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(FormatInteger, WritesSignPositionAndDigits) {
    EXPECT_EQ(formatInteger(0), " 0");
    EXPECT_EQ(formatInteger(5), " 5");
    EXPECT_EQ(formatInteger(255), " 255");
    EXPECT_EQ(formatInteger(-5), "-5");
    EXPECT_EQ(formatInteger(-32768), "-32768");
    EXPECT_EQ(formatInteger(32767), " 32767");
}

}  // namespace
}  // namespace krombix
