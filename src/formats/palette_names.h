// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace krombix {

// Text from a file as it may be shown or written: each control character (C0, DEL, C1) and each
// byte that is no part of UTF-8 becomes '?', so that it is one line that sets nothing on a
// terminal and that a file's name field holds.
std::string printableText(std::string_view text);

// The names that the palettes of one file are listed under, one after the other: a palette's
// own name, and for the second and later of one name that name with -2, -3, ... (the first
// suffix that no palette before took), so that each names one palette.
class PaletteNamer {
public:
    std::string nameNext(std::string_view name);

private:
    std::unordered_set<std::string> taken_;
    // The suffix to try first for a name taken already: the ones below it are all taken.
    std::unordered_map<std::string, unsigned long> nextSuffix_;
};

}  // namespace krombix
