// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace krombix {

class TextGrid;

// Where the characters of a line entry stand on the screen. The entry starts at the grid cursor
// and runs on from column 80 to column 1 of the next row, scrolling as all printing does; rows
// that scroll take the entry's characters with them.
class EntryLayout {
public:
    struct Position {
        int row;
        int column;
    };

    explicit EntryLayout(TextGrid& grid);

    // The cell of the character at `index`; reaching a new row of the screen may scroll it.
    Position cellOf(std::size_t index);
    // Where the cursor stands after `length` characters: column 81 when the last is in column 80.
    Position endOf(std::size_t length);

private:
    void reachRow(std::size_t segment);

    TextGrid& grid_;
    int startColumn_;
    std::vector<int> segmentRows_;  // the screen row of each 80-column stretch of the entry
};

}  // namespace krombix
