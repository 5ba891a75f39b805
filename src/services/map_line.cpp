// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/map_line.h"

#include <array>
#include <charconv>

#include "services/conversions.h"
#include "services/failure.h"

namespace krombix {

namespace {

// The digits of a component; a negative one keeps its minus sign so it reads back as itself.
// Those of 0..999, which a saved palette holds, are written without a general conversion.
char* writeMapField(char* out, std::int16_t value) {
    if (value < 0 || value > 999) return std::to_chars(out, out + 6, value).ptr;
    if (value > 99) *out++ = static_cast<char>('0' + value / 100);
    if (value > 9) *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

bool isFieldSeparator(char ch) {
    return ch == ' ' || ch == '\t';
}

// The first `count` fields of a line; fewer when the line has fewer.
template <std::size_t count>
std::size_t splitFields(std::string_view line, std::array<std::string_view, count>& fields) {
    std::size_t found = 0;
    std::size_t i = 0;
    while (found < count) {
        while (i < line.size() && isFieldSeparator(line[i])) ++i;
        if (i == line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !isFieldSeparator(line[i])) ++i;
        fields[found++] = line.substr(start, i - start);
    }
    return found;
}

std::int16_t component(std::string_view field) {
    return roundToInteger(parseNumber(field));
}

}  // namespace

std::string formatMapLine(std::int16_t red, std::int16_t green, std::int16_t blue) {
    char line[kLongestMapLine];
    return std::string(line, writeMapLine(line, red, green, blue));
}

char* writeMapLine(char* out, std::int16_t red, std::int16_t green, std::int16_t blue) {
    out = writeMapField(out, red);
    *out++ = ' ';
    out = writeMapField(out, green);
    *out++ = ' ';
    return writeMapField(out, blue);
}

void parseMapLine(std::string_view line, std::int16_t& red, std::int16_t& green,
                  std::int16_t& blue) {
    std::array<std::string_view, 3> fields;
    std::size_t count = splitFields(line, fields);
    red = component(fields[0]);
    if (count < fields.size()) raiseFailure(error::kIllegalFunctionCall);
    green = component(fields[1]);
    blue = component(fields[2]);
}

}  // namespace krombix
