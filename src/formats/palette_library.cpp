// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_library.h"

#include <cstdint>
#include <string_view>

namespace krombix {

namespace {

constexpr std::string_view kMagic = "KRL1";

// A JSON string; the texts are printable already, so only the quote and the backslash need
// escaping, and any control character left is written as \u00XX.
std::string jsonText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            constexpr std::string_view kHex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string header(const std::vector<PaletteCollection>& collections) {
    std::string json = "{\"collections\":[";
    for (std::size_t c = 0; c < collections.size(); ++c) {
        const PaletteCollection& collection = collections[c];
        if (c > 0) json += ',';
        json += "{\"title\":" + jsonText(collection.title) +
                ",\"source\":" + jsonText(collection.source) +
                ",\"licence\":" + jsonText(collection.licence) + ",\"names\":[";
        for (std::size_t p = 0; p < collection.palettes.size(); ++p) {
            if (p > 0) json += ',';
            json += jsonText(collection.palettes[p].name);
        }
        json += "]}";
    }
    return json + "]}";
}

void appendLength(std::string& out, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xFF);
}

void appendColours(std::string& out, const ColourTable& colours) {
    Rgb before{};
    for (const Rgb& colour : colours) {
        out += static_cast<char>(static_cast<std::uint8_t>(colour.red - before.red));
        out += static_cast<char>(static_cast<std::uint8_t>(colour.green - before.green));
        out += static_cast<char>(static_cast<std::uint8_t>(colour.blue - before.blue));
        before = colour;
    }
}

}  // namespace

std::string writePaletteLibrary(const std::vector<PaletteCollection>& collections) {
    const std::string json = header(collections);
    std::string out(kMagic);
    appendLength(out, json.size());
    out += json;
    for (const PaletteCollection& collection : collections)
        for (const Palette& palette : collection.palettes) appendColours(out, palette.colours);
    return out;
}

}  // namespace krombix
