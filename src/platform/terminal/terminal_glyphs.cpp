// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_glyphs.h"

#include "services/cp437.h"

namespace krombix {

namespace {

bool holdsControlByte(const std::string& bytes) {
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace

std::string cellGlyphUtf8(std::uint8_t code) {
    std::string glyph = glyphToUtf8(code);
    if (glyph.empty() || holdsControlByte(glyph)) return " ";
    return glyph;
}

bool glyphIsSurelyNarrow(std::uint8_t code) {
    const char32_t glyph = cp437Glyph(code);
    const bool latin = glyph < 0x0370;
    const bool boxOrBlock = glyph >= 0x2500 && glyph <= 0x259F;
    return latin || boxOrBlock;
}

}  // namespace krombix
