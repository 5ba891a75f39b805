// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// A group of palettes as the page's library shows it: where they come from and under what
// licence, each palette under the name that krombix-convert --palette takes for it.
struct PaletteCollection {
    std::string title;
    std::string source;
    std::string licence;
    std::vector<Palette> palettes;
};

// The page's library file: "KRL1", the length of a UTF-8 JSON header (4 bytes, little-endian)
// and the header, {"collections":[{"title","source","licence","names":[...]}]}, then each
// palette's 256 entries in the header's order, 768 bytes a palette: each component as the
// difference from the entry before it (modulo 256; entry 0 as it is), which brotli packs to
// three quarters of the plain colours' size.
std::string writePaletteLibrary(const std::vector<PaletteCollection>& collections);

}  // namespace krombix
