// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "services/conversions.h"

namespace krombix {

namespace {

constexpr int kBinary32Digits = 7;
constexpr int kBinary64Digits = 16;

// 0.d1 d2 ... dn x 10^exponent, d1 not 0.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// glibc writes the exact binary value rounded to 16 significant digits.
Decimal sixteenDigitsOf(double magnitude) {
    char written[40];
    std::snprintf(written, sizeof written, "%.15e", magnitude);
    Decimal decimal;
    const char* c = written;
    for (; *c != '\0' && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') decimal.digits += *c;
    }
    decimal.exponent = std::atoi(c + (*c == 'e' ? 1 : 0)) + 1;
    return decimal;
}

// Only the next digit decides, so a value that reads as exactly halfway rounds up.
void roundOnNextDigit(Decimal& decimal, int kept) {
    const auto size = static_cast<std::size_t>(kept);
    if (decimal.digits.size() <= size) return;
    const bool roundsUp = decimal.digits[size] >= '5';
    decimal.digits.resize(size);
    if (!roundsUp) return;
    for (auto digit = decimal.digits.rbegin(); digit != decimal.digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    decimal.digits.assign(1, '1');
    ++decimal.exponent;
}

void dropTrailingZeros(Decimal& decimal) {
    const auto last = decimal.digits.find_last_not_of('0');
    decimal.digits.resize(last == std::string::npos ? 1 : last + 1);
}

std::string fixedForm(const Decimal& decimal) {
    const int count = static_cast<int>(decimal.digits.size());
    const int exponent = decimal.exponent;
    if (exponent <= 0) {
        std::string text(1, '.');
        text.append(static_cast<std::size_t>(-exponent), '0');
        return text + decimal.digits;
    }
    if (exponent < count) {
        const auto whole = static_cast<std::size_t>(exponent);
        return decimal.digits.substr(0, whole) + "." + decimal.digits.substr(whole);
    }
    return decimal.digits + std::string(static_cast<std::size_t>(exponent - count), '0');
}

std::string exponentForm(const Decimal& decimal, char letter) {
    std::string text(1, decimal.digits.front());
    if (decimal.digits.size() > 1) text.append(1, '.').append(decimal.digits, 1);
    const int power = decimal.exponent - 1;
    text += letter;
    text += power < 0 ? '-' : '+';
    const std::string powerDigits = std::to_string(std::abs(power));
    if (powerDigits.size() < 2) text += '0';
    return text + powerDigits;
}

std::string magnitudeText(double magnitude, int precision, char letter) {
    if (magnitude == 0.0) return "0";
    if (std::isinf(magnitude)) return "INF";
    if (std::isnan(magnitude)) return "NAN";
    Decimal decimal = sixteenDigitsOf(magnitude);
    roundOnNextDigit(decimal, precision);
    dropTrailingZeros(decimal);
    const int lastDigitPower = decimal.exponent - static_cast<int>(decimal.digits.size());
    if (std::abs(lastDigitPower) > precision || decimal.exponent > precision) {
        return exponentForm(decimal, letter);
    }
    return fixedForm(decimal);
}

std::string realText(double value, int precision, char letter) {
    // A zero with its sign bit set is no negative value and gets the blank.
    const char sign = value < 0.0 ? '-' : ' ';
    return sign + magnitudeText(std::fabs(value), precision, letter);
}

}  // namespace

std::string numberText(std::int16_t value) {
    return formatInteger(value);
}

std::string numberText(float value) {
    return realText(value, kBinary32Digits, 'E');
}

std::string numberText(double value) {
    return realText(value, kBinary64Digits, 'D');
}

}  // namespace krombix
