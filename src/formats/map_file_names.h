// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace krombix {

// Names for the MAP files made from palettes, from their titles, as the page makes them: only
// letters, digits, '-', '_' and '.', which line entry types and pload opens; at most 12
// characters with ".map", so that the editor's palette-name field shows them whole; never
// "none", which cancels a file name; and unlike every name taken, letter case aside, since the
// editor shows names in capitals.
class MapFileNames {
public:
    explicit MapFileNames(const std::vector<std::string>& taken = {});

    // A name that no file has, then taken; none when every numbered form is taken.
    std::optional<std::string> nameFor(std::string_view title);

private:
    bool take(const std::string& name);

    std::unordered_set<std::string> taken_;              // in lower case
    std::unordered_map<std::string, unsigned> numbers_;  // the next number to try for a base
};

}  // namespace krombix
