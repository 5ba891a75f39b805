// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/text_fields.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "formats/colour_table.h"

namespace krombix {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::optional<std::string_view> TextLines::next() {
    if (at_ >= text_.size()) return std::nullopt;
    const std::size_t end = std::min(text_.find_first_of("\r\n", at_), text_.size());
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++given_;
    return line;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::optional<long long> parseWholeNumber(std::string_view field) {
    std::size_t i = 0;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    if (i == field.size()) return std::nullopt;
    for (std::size_t k = i; k < field.size(); ++k) {
        if (field[k] < '0' || field[k] > '9') return std::nullopt;
    }
    // Past 18 digits a number is out of every range that a format allows.
    constexpr long long kHuge = 1'000'000'000'000'000'000;
    if (field.size() - i > 18) return field[0] == '-' ? -kHuge : kHuge;
    const std::string text(field);
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::optional<double> parseReal(std::string_view field) {
    if (field.empty() || field.size() > 64) return std::nullopt;
    const std::string text(field);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string atLine(std::size_t index) {
    return "line " + std::to_string(index + 1) + ": ";
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string out(1, '\'');
    out.append(text.substr(0, kLongest));
    if (text.size() > kLongest) out.append("...");
    out.push_back('\'');
    return out;
}

int parseComponent(std::string_view field, std::size_t lineIndex) {
    const auto value = parseWholeNumber(field);
    if (!value) raiseFormatError(atLine(lineIndex) + "'" + std::string(field) + "' is no number");
    if (*value < 0 || *value > 255) {
        raiseFormatError(atLine(lineIndex) + std::to_string(*value) + " is outside 0..255");
    }
    return static_cast<int>(*value);
}

int parseCount(std::string_view line, std::size_t lineIndex, int most, std::string_view what) {
    const auto fields = splitFields(line);
    const auto count = fields.empty() ? std::nullopt : parseWholeNumber(fields[0]);
    if (!count)
        raiseFormatError(atLine(lineIndex) + "the " + std::string(what) + " count is missing");
    if (*count < 1 || *count > most) {
        raiseFormatError(atLine(lineIndex) + "a count of " + std::to_string(*count) + " " +
                         std::string(what) + "s is outside 1.." + std::to_string(most));
    }
    return static_cast<int>(*count);
}

}  // namespace krombix
