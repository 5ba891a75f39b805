// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krombix {

// The lines of a text file, one at a time (each ends at LF, CR LF or CR; a last line without an
// end counts), with no list of them all, which for a file of blank lines
// would take sixteen times its size.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next();
    std::size_t given() const { return given_; }      // how many lines next() gave
    std::size_t index() const { return given_ - 1; }  // of the last one, counted from 0

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t given_ = 0;
};

std::string_view trimBlanks(std::string_view text);                // blanks and tabs at both ends
std::vector<std::string_view> splitFields(std::string_view line);  // runs of non-blanks

// A whole field as a number, or none when anything else is in it.
std::optional<long long> parseWholeNumber(std::string_view field);
std::optional<double> parseReal(std::string_view field);  // finite values only

// Where a reader's message points: "line 12: ".
std::string atLine(std::size_t index);  // index counted from 0

// Text of a file in single quotes for a message, cut short where a long line would swamp it.
std::string quoted(std::string_view text);

// A component field of 0..255, or a format error naming the line.
int parseComponent(std::string_view field, std::size_t lineIndex);

// The first field of the count line of a format that gives one: a whole number of 1..most.
int parseCount(std::string_view line, std::size_t lineIndex, int most, std::string_view what);

}  // namespace krombix
