// SPDX-License-Identifier: GPL-2.0-or-later
// parseNumber on arbitrary text, and the number format of arbitrary values: the printed text
// stays within the cells the panels give it and reads back to within one unit of its last digit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "fuzz_check.h"
#include "services/conversions.h"
#include "services/failure.h"

namespace {

constexpr std::size_t kLongestInteger = 6;  // -32768
constexpr std::size_t kLongestSingle = 13;  // -1.234567E-45
constexpr std::size_t kLongestDouble = 23;  // -1.234567890123456D+308

void parseAnything(std::string_view text) {
    try {
        const double value = krombix::parseNumber(text);
        FUZZ_CHECK(std::isfinite(value));
    } catch (const krombix::Failure& failure) {
        FUZZ_CHECK(failure.number == krombix::error::kOverflow ||
                   failure.number == krombix::error::kTypeMismatch);
    }
}

// The place value of the last digit that a number text shows.
double lastDigitUnit(const std::string& text) {
    const std::size_t mark = text.find_first_of("ED");
    const std::string mantissa = text.substr(0, mark);
    const std::size_t point = mantissa.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int power = mark == std::string::npos ? 0 : std::stoi(text.substr(mark + 1));
    return std::pow(10.0, power - decimals);
}

void checkReadsBack(const std::string& text, double value, std::size_t longest) {
    FUZZ_CHECK(text.size() >= 2 && text.size() <= longest);
    FUZZ_CHECK(text[0] == (value < 0 ? '-' : ' '));
    if (!std::isfinite(value)) return;
    double parsed = 0;
    try {
        parsed = krombix::parseNumber(text);
    } catch (const krombix::Failure& failure) {
        // Only the largest values round up past the binary64 range when shown with 16 digits.
        FUZZ_CHECK(failure.number == krombix::error::kOverflow);
        FUZZ_CHECK(std::fabs(value) > 1.7976931348623e308);
        return;
    }
    const double unit = lastDigitUnit(text.substr(1));
    FUZZ_CHECK(std::fabs(parsed - value) <= unit * (1 + 1e-9));
}

template <typename T>
T valueFrom(const std::uint8_t* data, std::size_t size) {
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    parseAnything({reinterpret_cast<const char*>(data), size});

    const auto integer = valueFrom<std::int16_t>(data, size);
    checkReadsBack(krombix::numberText(integer), integer, kLongestInteger);

    const auto single = valueFrom<float>(data, size);
    if (!std::isnan(single)) checkReadsBack(krombix::numberText(single), single, kLongestSingle);

    const auto wide = valueFrom<double>(data, size);
    if (!std::isnan(wide)) checkReadsBack(krombix::numberText(wide), wide, kLongestDouble);
    return 0;
}
