// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krombix {

// The lines of a text file: each ends at LF, CR LF or CR; a last line without an end counts.
std::vector<std::string_view> splitLines(std::string_view text);

// The same lines handed to `take(line, index)` one at a time, so that a file of millions of
// short lines needs no list of them.
template <typename Take>
void forEachLine(std::string_view text, Take take) {
    std::size_t start = 0, index = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        take(text.substr(start, i - start), index++);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) take(text.substr(start), index);
}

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
