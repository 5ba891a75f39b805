// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/map_line.h"

#include <array>

#include "services/conversions.h"
#include "services/failure.h"

namespace krombix {

namespace {

// The digits of a component; a negative one keeps its minus sign so it reads back as itself.
std::string mapField(std::int16_t value) {
    std::string text = formatInteger(value);
    return value < 0 ? text : text.substr(1);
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
    return mapField(red) + ' ' + mapField(green) + ' ' + mapField(blue);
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
