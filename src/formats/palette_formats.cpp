// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_formats.h"

#include <algorithm>

#include "formats/adobe_colour_table.h"
#include "formats/adobe_swatch_exchange.h"
#include "formats/css_properties.h"
#include "formats/flame_palette.h"
#include "formats/gimp_gradient.h"
#include "formats/gimp_palette.h"
#include "formats/hex_list.h"
#include "formats/jasc_palette.h"
#include "formats/map_palette.h"
#include "formats/paint_net_palette.h"
#include "formats/palette_names.h"
#include "formats/photoshop_swatches.h"
#include "formats/png_palette.h"
#include "formats/ultra_fractal_gradient.h"
#include "services/conversions.h"

namespace krombix {

namespace {

// The reader of a format of one palette a file, as a reader of many.
template <Palette (*read)(std::string_view)>
void onePalette(std::string_view bytes, const PaletteVisitor& visit) {
    visit(PaletteAsRead(read(bytes)));
}

using F = PaletteFormat;

constexpr PaletteFormatRow kFormats[] = {
    {.format = F::map,
     .endings = {".map"},
     .summary = "MAP file, 256 lines of R G B (the editor's pload and psave)",
     .read = onePalette<readMapPalette>,
     .write = writeMapPalette},  // read byte for byte as pload reads it, a byte-order mark too
    {.format = F::gimpPalette,
     .endings = {".gpl"},
     .summary = "GIMP palette (RGB, or RGBA with the alpha dropped)",
     .read = onePalette<readGimpPalette>,
     .write = writeGimpPalette,
     .text = true,
     .holdsName = true},
    {.format = F::gimpGradient,
     .endings = {".ggr"},
     .summary = "GIMP gradient (read: sampled at 256 points)",
     .read = onePalette<readGimpGradient>,
     .write = writeGimpGradient,
     .text = true,
     .holdsName = true},
    {.format = F::ultraFractalGradient,
     .endings = {".ugr"},
     .summary = "Ultra Fractal gradients (read: sampled; one palette each)",
     .read = visitUltraFractalGradients,
     .write = writeUltraFractalGradient,
     .writingNotes = ultraFractalWritingNotes,
     .text = true,
     .holdsName = true},
    {.format = F::flame,
     .endings = {".xml", ".flame", ".flam3"},
     .summary = "flame palettes (one palette each)",
     .read = visitFlamePalettes,
     .write = writeFlamePalette,
     .text = true,
     .holdsName = true},
    {.format = F::adobeColourTable,
     .endings = {".act"},
     .summary = "Adobe colour table",
     .read = onePalette<readAdobeColourTable>,
     .write = writeAdobeColourTable},
    {.format = F::jascPalette,
     .endings = {".pal"},
     .summary = "JASC palette",
     .read = onePalette<readJascPalette>,
     .write = writeJascPalette,
     .text = true},
    {.format = F::lospecHex,
     .endings = {".hex"},
     .summary = "Lospec hex list, one RRGGBB a line",
     .read = onePalette<readLospecHex>,
     .write = writeLospecHex,
     .text = true},
    {.format = F::paintNetPalette,
     .endings = {".txt"},
     .summary = "Paint.NET palette, AARRGGBB lines (written: 96 colours)",
     .read = onePalette<readPaintNetPalette>,
     .write = writePaintNetPalette,
     .writingNotes = paintNetWritingNotes,
     .text = true},
    {.format = F::cssProperties,
     .endings = {".css"},
     .summary = "CSS custom properties, --palette-N: #rrggbb",
     .read = onePalette<readCssProperties>,
     .write = writeCssProperties,
     .writingNotes = cssWritingNotes,
     .text = true,
     .holdsName = true},
    {.format = F::photoshopSwatches,
     .endings = {".aco"},
     .summary = "Photoshop colour swatches (read: versions 1 and 2)",
     .read = onePalette<readPhotoshopSwatches>,
     .write = writePhotoshopSwatches},
    {.format = F::adobeSwatchExchange,
     .endings = {".ase"},
     .summary = "Adobe Swatch Exchange (read: RGB, grey, CMYK, Lab)",
     .read = onePalette<readAdobeSwatchExchange>,
     .write = writeAdobeSwatchExchange,
     .holdsName = true},
    {.format = F::png,
     .endings = {".png"},
     .summary = "a 256 x 16 picture of the palette (read: see pictures)",
     .read = nullptr,
     .write = writePngPalette},
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const PaletteFormatRow& rowOf(PaletteFormat format) {
    for (const PaletteFormatRow& row : kFormats) {
        if (row.format == format) return row;
    }
    return kFormats[0];  // every enumerator has its row
}

}  // namespace

bool hasEnding(std::string_view name, std::string_view ending) {
    if (ending.empty() || name.size() <= ending.size()) return false;  // ".map" names no file
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (toLower(tail[i]) != ending[i]) return false;
    }
    return true;
}

std::span<const PaletteFormatRow> paletteFormats() {
    return kFormats;
}

std::optional<PaletteFormat> formatOfFileName(std::string_view name) {
    for (const PaletteFormatRow& row : kFormats) {
        for (std::string_view ending : row.endings) {
            if (hasEnding(name, ending)) return row.format;
        }
    }
    return std::nullopt;
}

std::optional<PaletteFormat> formatOfEnding(std::string_view ending) {
    const auto sameEnding = [ending](std::string_view known) {
        if (known.empty() || known.size() != ending.size()) return false;
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (toLower(ending[i]) != known[i]) return false;
        }
        return true;
    };
    for (const PaletteFormatRow& row : kFormats) {
        if (std::any_of(row.endings.begin(), row.endings.end(), sameEnding)) return row.format;
    }
    return std::nullopt;
}

std::string_view fileEnding(PaletteFormat format) {
    return rowOf(format).endings[0];
}

bool canRead(PaletteFormat format) {
    return rowOf(format).read != nullptr;
}

bool holdsName(PaletteFormat format) {
    return rowOf(format).holdsName;
}

namespace {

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
    const PaletteFormatRow& row = rowOf(format);
    if (row.read == nullptr) {
        raiseFormatError(std::string(row.endings[0]) + " files are written only, not read");
    }
    if (row.text && bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    // Notepad's "Unicode": said as what it is rather than as a first line that reads as nothing.
    if (row.text && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
        raiseFormatError("UTF-16 text, which is not read: save the file as UTF-8");
    }
    try {
        row.read(bytes, [&](const PaletteInFile& read) { visit(PrintablePalette(read)); });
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
    return rowOf(format).write(palette);
}

std::vector<std::string> writingNotes(PaletteFormat format, const Palette& palette) {
    const PaletteFormatRow& row = rowOf(format);
    std::vector<std::string> notes;
    if (!row.holdsName && !palette.name.empty()) {
        notes.push_back("the name '" + palette.name +
                        "' is not kept: " + std::string(row.endings[0]) + " files hold none");
    }
    if (row.writingNotes != nullptr) {
        for (std::string& note : row.writingNotes(palette)) notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace krombix
