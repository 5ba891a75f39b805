// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <string>

#include "services/conversions.h"

namespace krombix {
namespace {

template <typename Number>
struct Shown {
    Number value;
    std::string text;
};

// The value and the text shown name the test.
template <typename Number>
void PrintTo(const Shown<Number>& shown, std::ostream* out) {
    *out << std::setprecision(17) << +shown.value << " as " << ::testing::PrintToString(shown.text);
}

using ShownInteger = Shown<std::int16_t>;
using ShownBinary32 = Shown<float>;
using ShownBinary64 = Shown<double>;

class IntegerText : public testing::TestWithParam<ShownInteger> {};
class Binary32Text : public testing::TestWithParam<ShownBinary32> {};
class Binary64Text : public testing::TestWithParam<ShownBinary64> {};

TEST_P(IntegerText, IsSignAndDigits) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

TEST_P(Binary32Text, HasAtMostSevenDigits) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text) << GetParam().value;
}

TEST_P(Binary64Text, HasAtMostSixteenDigits) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(WorkedItems, IntegerText,
                         testing::Values(ShownInteger{0, " 0"}, ShownInteger{255, " 255"},
                                         ShownInteger{-5, "-5"}, ShownInteger{-32768, "-32768"},
                                         ShownInteger{32767, " 32767"}));

INSTANTIATE_TEST_SUITE_P(WorkedItems, Binary32Text,
                         testing::Values(ShownBinary32{0.0f, " 0"}, ShownBinary32{63.0f, " 63"},
                                         ShownBinary32{255.0f, " 255"}, ShownBinary32{0.5f, " .5"},
                                         ShownBinary32{-0.25f, "-.25"},
                                         ShownBinary32{0.00001f, " .00001"},
                                         ShownBinary32{123456.7f, " 123456.7"},
                                         ShownBinary32{1234567.0f, " 1234567"},
                                         ShownBinary32{10000000.0f, " 1E+07"},
                                         ShownBinary32{12345678.0f, " 1.234568E+07"},
                                         ShownBinary32{0.00000001f, " 1E-08"}));

// Halves round up on the 8th digit; carries run through the 9s; the form switches at 7 places.
INSTANTIATE_TEST_SUITE_P(
    Rounding, Binary32Text,
    testing::Values(ShownBinary32{1048576.5f, " 1048577"}, ShownBinary32{1048577.5f, " 1048578"},
                    ShownBinary32{-1048576.5f, "-1048577"}, ShownBinary32{0.1f, " .1"},
                    ShownBinary32{-0.0f, " 0"}, ShownBinary32{1.0f / 3.0f, " .3333333"},
                    ShownBinary32{100.0f, " 100"}, ShownBinary32{0.0000001f, " .0000001"},
                    ShownBinary32{0.00000012f, " 1.2E-07"}, ShownBinary32{1e38f, " 1E+38"},
                    ShownBinary32{1.5e-45f, " 1.401298E-45"}));

INSTANTIATE_TEST_SUITE_P(
    WorkedItems, Binary64Text,
    testing::Values(
        ShownBinary64{4144959.0, " 4144959"}, ShownBinary64{1.0 / 3.0, " .3333333333333333"},
        ShownBinary64{1e16, " 1D+16"}, ShownBinary64{1e100, " 1D+100"}, ShownBinary64{0.0, " 0"},
        ShownBinary64{-0.0, " 0"}, ShownBinary64{-2.5, "-2.5"},
        ShownBinary64{12345678901234567.0, " 1.234567890123457D+16"},
        ShownBinary64{1234567890123456.0, " 1234567890123456"}, ShownBinary64{0.1, " .1"},
        ShownBinary64{1e-300, " 1D-300"}, ShownBinary64{1.0 / 64, " .015625"},
        ShownBinary64{0.9999999999999999, " .9999999999999999"}, ShownBinary64{1e-5, " .00001"}));

// The ray-trace fractions k/63, computed in extended precision and stored as binary32.
float fractionOf63(int k) {
    return toBinary32(static_cast<long double>(k) / 63.0L);
}

struct Fraction {
    int k;
    std::string text;
};

void PrintTo(const Fraction& fraction, std::ostream* out) {
    *out << fraction.k << "/63";
}

class FractionText : public testing::TestWithParam<Fraction> {};

TEST_P(FractionText, MatchesTheListedItem) {
    EXPECT_EQ(numberText(fractionOf63(GetParam().k)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ListedRows, FractionText,
                         testing::Values(Fraction{0, " 0"}, Fraction{1, " 1.587302E-02"},
                                         Fraction{2, " 3.174603E-02"}, Fraction{3, " 4.761905E-02"},
                                         Fraction{4, " 6.349207E-02"}, Fraction{5, " 7.936508E-02"},
                                         Fraction{6, " .0952381"}, Fraction{7, " .1111111"},
                                         Fraction{21, " .3333333"}, Fraction{32, " .5079365"},
                                         Fraction{33, " .5238096"}, Fraction{42, " .6666667"},
                                         Fraction{53, " .8412699"}, Fraction{60, " .952381"},
                                         Fraction{61, " .968254"}, Fraction{62, " .984127"},
                                         Fraction{63, " 1"}));

int significantDigitsIn(const std::string& text) {
    const std::string mantissa = text.substr(0, text.find('E'));
    const auto first = mantissa.find_first_of("123456789");
    const auto last = mantissa.find_last_of("123456789");
    int count = 0;
    for (auto i = first; i <= last && first != std::string::npos; ++i) {
        if (mantissa[i] >= '0' && mantissa[i] <= '9') ++count;
    }
    return count;
}

// Every k: the text reads back within half a unit of its 7th digit, exponent form exactly for
// k = 1..5, and no text is wider than the widest listed one.
TEST(FractionText, EveryFractionFollowsTheRule) {
    for (int k = 0; k <= 63; ++k) {
        const float fraction = fractionOf63(k);
        const std::string text = numberText(fraction);
        SCOPED_TRACE("k = " + std::to_string(k) + ", text \"" + text + "\"");
        ASSERT_EQ(text.front(), ' ');
        EXPECT_LE(text.size(), 13u);
        EXPECT_LE(significantDigitsIn(text), 7);
        EXPECT_EQ(text.find('E') != std::string::npos, k >= 1 && k <= 5);
        if (k >= 6 && k <= 62) {
            EXPECT_EQ(text.substr(0, 2), " .");
        }
        const double readBack = std::strtod(text.c_str(), nullptr);
        const double halfUnit =
            k == 0 ? 0.0 : 0.5 * std::pow(10.0, std::floor(std::log10(fraction)) - 6);
        EXPECT_LE(std::fabs(readBack - fraction), halfUnit * (1 + 1e-9));
    }
}

}  // namespace
}  // namespace krombix
