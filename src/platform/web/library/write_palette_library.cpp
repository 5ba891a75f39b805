// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the page's palette library from other programs' palette files, read by the formats
// library as krombix-convert reads them, each palette under the name that its --palette takes.
//   write_palette_library OUT {--collection TITLE SOURCE LICENCE FILE...}...
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "formats/palette_formats.h"
#include "formats/palette_library.h"
#include "formats/palette_names.h"

namespace {

using krombix::PaletteCollection;

constexpr std::string_view kCollection = "--collection";

// A file's own name stands in for a palette that has none, as the converter has it.
std::string fileTitle(const std::string& file) {
    std::string base = file.substr(file.find_last_of('/') + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return krombix::printableText(base);
}

bool readInto(PaletteCollection& collection, const std::string& file) {
    const auto format = krombix::formatOfFileName(file);
    std::ifstream in(file, std::ios::binary);
    if (!format || !in) {
        std::cerr << "write_palette_library: cannot read " << file << '\n';
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    krombix::PaletteNamer namer;
    try {
        krombix::visitPalettes(*format, bytes, [&](const krombix::PaletteInFile& found) {
            krombix::Palette palette = found.palette();
            const std::string own = found.name().empty() ? fileTitle(file) : found.name();
            palette.name = namer.nameNext(own);
            collection.palettes.push_back(std::move(palette));
        });
    } catch (const krombix::FormatError& failure) {
        std::cerr << "write_palette_library: " << file << ": " << failure.message << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() < 5 || arguments[1] != kCollection) {
        std::cerr
            << "usage: write_palette_library OUT {--collection TITLE SOURCE LICENCE FILE...}...\n";
        return 2;
    }
    std::vector<PaletteCollection> collections;
    for (std::size_t i = 1; i < arguments.size();) {
        if (arguments[i] != kCollection || i + 3 >= arguments.size()) {
            std::cerr << "write_palette_library: " << kCollection
                      << " needs a title, a source and a licence\n";
            return 2;
        }
        collections.push_back({arguments[i + 1], arguments[i + 2], arguments[i + 3], {}});
        for (i += 4; i < arguments.size() && arguments[i] != kCollection; ++i)
            if (!readInto(collections.back(), arguments[i])) return 1;
    }
    const std::string library = krombix::writePaletteLibrary(collections);
    std::ofstream out(arguments[0], std::ios::binary);
    out.write(library.data(), static_cast<std::streamsize>(library.size()));
    if (!out.flush()) {
        std::cerr << "write_palette_library: cannot write " << arguments[0] << '\n';
        return 1;
    }
    return 0;
}
