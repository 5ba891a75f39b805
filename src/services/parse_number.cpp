// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "services/conversions.h"
#include "services/failure.h"

namespace krombix {

namespace {

constexpr std::size_t kCharactersLookedAt = 255;
constexpr std::size_t kSignificantDigitsUsed = 18;
constexpr int kLargestExponent = 32767;

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isBlankWithinNumber(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<int> digitValue(char c, int base) {
    int value = base;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (value >= base) return std::nullopt;
    return value;
}

// The characters that the parser may look at, read one at a time, letters as capitals.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text.substr(0, kCharactersLookedAt)) {}

    // NUL past the end: it continues no number and is no type mark.
    char next() const { return position_ < text_.size() ? capital(text_[position_]) : '\0'; }
    void advance() { ++position_; }
    void skipBlanks() {
        while (position_ < text_.size() && isBlankWithinNumber(text_[position_])) ++position_;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

struct ReadNumber {
    double value = 0.0;
    bool hasDigits = false;
    bool hasPointOrExponent = false;
};

void checkTypeMark(char mark, const ReadNumber& number) {
    const bool isWhole = number.hasDigits && !number.hasPointOrExponent;
    if (mark == '%' && !(isWhole && number.value >= -32768.0 && number.value <= 32767.0)) {
        raiseFailure(error::kTypeMismatch);
    }
    if (mark == '&' &&
        !(isWhole && number.value >= -2147483648.0 && number.value <= 2147483647.0)) {
        raiseFailure(error::kTypeMismatch);
    }
    // '#' and '!' are taken without effect; any other character just ends the number.
}

// A 16-bit pattern is a signed 16-bit value, a wider one a signed 32-bit value.
double asSignedInteger(std::uint64_t pattern) {
    if (pattern <= 0xFFFFu) return static_cast<std::int16_t>(pattern);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
}

double readAmpersandForm(std::string_view text) {
    int base = 8;
    std::size_t prefix = 1;
    const char letter = text.size() > 1 ? capital(text[1]) : '\0';
    if (letter == 'H' || letter == 'O') {
        base = letter == 'H' ? 16 : 8;
        prefix = 2;
    }
    Reader reader(text.substr(prefix));
    std::uint64_t pattern = 0;
    ReadNumber number;
    while (const auto digit = digitValue(reader.next(), base)) {
        pattern = pattern * static_cast<unsigned>(base) + static_cast<unsigned>(*digit);
        if (pattern > 0xFFFFFFFFu) raiseFailure(error::kOverflow);
        number.hasDigits = true;
        reader.advance();
    }
    number.value = asSignedInteger(pattern);
    checkTypeMark(reader.next(), number);
    return number.value;
}

// Reads an optional sign; true for a minus.
bool readSign(Reader& reader) {
    reader.skipBlanks();
    const char sign = reader.next();
    if (sign != '+' && sign != '-') return false;
    reader.advance();
    return sign == '-';
}

// The digits kept, with the power of ten that scales them to the written value.
struct Mantissa {
    std::string significant;
    int scale = 0;

    void take(char digit, bool afterPoint) {
        if (significant.empty() && digit == '0') {
            if (afterPoint) --scale;
        } else if (significant.size() < kSignificantDigitsUsed) {
            significant += digit;
            if (afterPoint) --scale;
        } else if (!afterPoint) {
            ++scale;
        }
    }
};

int readExponent(Reader& reader) {
    const bool negative = readSign(reader);
    int exponent = 0;
    for (reader.skipBlanks(); digitValue(reader.next(), 10); reader.skipBlanks()) {
        exponent = std::min(exponent * 10 + (reader.next() - '0'), kLargestExponent);
        reader.advance();
    }
    return negative ? -exponent : exponent;
}

// strtod rounds the decimal to the nearest binary64; a digit string with an exponent and no
// point reads the same in every locale.
double nearestBinary64(const Mantissa& mantissa, int exponent) {
    if (mantissa.significant.empty()) return 0.0;
    const std::string decimal =
        mantissa.significant + "e" + std::to_string(mantissa.scale + exponent);
    const double magnitude = std::strtod(decimal.c_str(), nullptr);
    if (!(magnitude < DBL_MAX)) raiseFailure(error::kOverflow);
    return magnitude;
}

double readDecimalForm(std::string_view text) {
    Reader reader(text);
    const bool negative = readSign(reader);
    Mantissa mantissa;
    ReadNumber number;
    bool afterPoint = false;
    for (reader.skipBlanks();; reader.skipBlanks()) {
        const char c = reader.next();
        if (c >= '0' && c <= '9') {
            mantissa.take(c, afterPoint);
            number.hasDigits = true;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            number.hasPointOrExponent = true;
        } else {
            break;
        }
        reader.advance();
    }
    int exponent = 0;
    if (reader.next() == 'E' || reader.next() == 'D') {
        reader.advance();
        number.hasPointOrExponent = true;
        exponent = readExponent(reader);
    }
    const double magnitude = nearestBinary64(mantissa, exponent);
    number.value = negative && magnitude != 0.0 ? -magnitude : magnitude;
    reader.skipBlanks();
    checkTypeMark(reader.next(), number);
    return number.value;
}

}  // namespace

double parseNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isLeadingBlank(text[start])) ++start;
    const std::string_view rest = text.substr(start);
    if (!rest.empty() && rest.front() == '&') return readAmpersandForm(rest);
    return readDecimalForm(rest);
}

}  // namespace krombix
