// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_formats.h"

#include <array>
#include <utility>

#include "formats/adobe_colour_table.h"
#include "formats/flame_palette.h"
#include "formats/gimp_gradient.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"
#include "formats/map_palette.h"
#include "formats/palette_names.h"
#include "formats/png_palette.h"
#include "formats/ultra_fractal_gradient.h"

namespace krombix {

namespace {

constexpr std::array<std::pair<std::string_view, PaletteFormat>, 10> kEndings{{
    {".map", PaletteFormat::map},
    {".gpl", PaletteFormat::gimpPalette},
    {".ggr", PaletteFormat::gimpGradient},
    {".ugr", PaletteFormat::ultraFractalGradient},
    {".xml", PaletteFormat::flame},
    {".flame", PaletteFormat::flame},
    {".flam3", PaletteFormat::flame},
    {".act", PaletteFormat::adobeColourTable},
    {".pal", PaletteFormat::jascPalette},
    {".png", PaletteFormat::png},
}};

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool hasEnding(std::string_view name, std::string_view ending) {
    if (name.size() <= ending.size()) return false;  // a bare ".map" names no file of it
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (lowerCase(tail[i]) != ending[i]) return false;
    }
    return true;
}

std::optional<PaletteFormat> formatOfFileName(std::string_view name) {
    for (const auto& [ending, format] : kEndings) {
        if (hasEnding(name, ending)) return format;
    }
    return std::nullopt;
}

std::string_view fileEnding(PaletteFormat format) {
    for (const auto& [ending, named] : kEndings) {
        if (named == format) return ending;
    }
    return {};
}

bool canRead(PaletteFormat format) {
    return format != PaletteFormat::png;
}

namespace {

// Every palette of a file at once, from the formats that hold one or a few.
std::vector<Palette> readWholeFile(PaletteFormat format, std::string_view bytes) {
    switch (format) {
        case PaletteFormat::map:
            return {readMapPalette(bytes)};
        case PaletteFormat::gimpPalette:
            return {readGimpPalette(bytes)};
        case PaletteFormat::gimpGradient:
            return {readGimpGradient(bytes)};
        case PaletteFormat::ultraFractalGradient:
            return readUltraFractalGradients(bytes);
        case PaletteFormat::flame:
            return readFlamePalettes(bytes);
        case PaletteFormat::adobeColourTable:
            return {readAdobeColourTable(bytes)};
        case PaletteFormat::jascPalette:
            return {readJascPalette(bytes)};
        case PaletteFormat::png:
            break;
    }
    raiseFormatError("PNG images are written only, not read");
}

// Formats of many palettes, read one at a time.
void visitEachOfMany(PaletteFormat format, std::string_view bytes, const PaletteVisitor& visit) {
    if (format == PaletteFormat::ultraFractalGradient) {
        visitUltraFractalGradients(bytes, visit);
    } else if (format == PaletteFormat::flame) {
        visitFlamePalettes(bytes, visit);
    } else {
        for (Palette& palette : readWholeFile(format, bytes)) {
            visit(PaletteAsRead(std::move(palette)));
        }
    }
}

// What a reader gives, as text that may be shown or written.
class PrintablePalette final : public PaletteInFile {
public:
    explicit PrintablePalette(const PaletteInFile& read) : read_(read) {}
    std::string name() const override { return printableText(read_.name()); }
    Palette palette() const override {
        Palette palette = read_.palette();
        palette.name = printableText(palette.name);
        for (std::string& note : palette.notes) note = printableText(note);
        return palette;
    }

private:
    const PaletteInFile& read_;
};

}  // namespace

void visitPalettes(PaletteFormat format, std::string_view bytes, const PaletteVisitor& visit) {
    try {
        visitEachOfMany(format, bytes,
                        [&](const PaletteInFile& read) { visit(PrintablePalette(read)); });
    } catch (FormatError& failure) {
        failure.message = printableText(failure.message);
        throw;
    }
}

std::vector<Palette> readPalettes(PaletteFormat format, std::string_view bytes) {
    std::vector<Palette> palettes;
    visitPalettes(format, bytes,
                  [&](const PaletteInFile& palette) { palettes.push_back(palette.palette()); });
    return palettes;
}

std::string writePalette(PaletteFormat format, const Palette& palette) {
    switch (format) {
        case PaletteFormat::map:
            return writeMapPalette(palette);
        case PaletteFormat::gimpPalette:
            return writeGimpPalette(palette);
        case PaletteFormat::gimpGradient:
            return writeGimpGradient(palette);
        case PaletteFormat::ultraFractalGradient:
            return writeUltraFractalGradient(palette);
        case PaletteFormat::flame:
            return writeFlamePalette(palette);
        case PaletteFormat::adobeColourTable:
            return writeAdobeColourTable(palette);
        case PaletteFormat::jascPalette:
            return writeJascPalette(palette);
        case PaletteFormat::png:
            return writePngPalette(palette);
    }
    return {};
}

}  // namespace krombix
