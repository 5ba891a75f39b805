// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats/palette_in_file.h"

namespace krombix {

// The palette of a file that a conversion takes, found as the file's palettes go by one at a
// time, so that only that one is kept: the only one when none is asked for; else the one listed
// under the name asked for, or for '#N' the Nth. A name that stands for several palettes of
// different names (a listed name that another palette has as its own, or '#N' that another is
// listed under) chooses none.
class PaletteChoice {
public:
    explicit PaletteChoice(std::optional<std::string> wanted);

    // The next palette of the file, with the name it goes by and the one it is listed under.
    void consider(const PaletteInFile& palette, const std::string& own, const std::string& listed);

    // The palette chosen once every palette went by; none with `why` set to the reason.
    std::optional<Palette> chosen(std::string& why) const;

private:
    struct Candidate {
        std::size_t number;  // counted from 1
        std::string listed;
        bool ownNameWanted;  // its own name is the one asked for
        Palette palette;
    };
    std::string ambiguity(const Candidate& named) const;

    std::optional<std::string> wanted_;
    std::optional<std::size_t> wantedNumber_;  // for '#N'
    std::size_t seen_ = 0;
    std::optional<Candidate> first_, numbered_, listed_;
    // Those not listed under the name asked for whose own name it is: the first few, and all.
    std::vector<Candidate> ownNamed_;
    std::size_t ownNamedCount_ = 0;
};

}  // namespace krombix
