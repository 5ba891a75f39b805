// SPDX-License-Identifier: GPL-2.0-or-later
// The formats library for the page's scripts: a file read into its palettes, or a picture that
// the browser decoded made into one, which are then named, noted and written in any format, one
// at a time.
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "formats/palette_formats.h"
#include "formats/palette_names.h"
#include "formats/picture_colours.h"

namespace {

std::vector<krombix::Palette> palettes;
std::vector<std::string> listedNames;  // as krombix-convert lists them
std::optional<krombix::PictureColours> picture;
std::size_t pictureWidth = 0;
std::string message;
std::string written;
std::string written_notes;
std::string text;  // the last text handed out

}  // namespace

// How many palettes the file holds, its format named by its name's ending; -1 when it cannot be
// read, with the reason in krombix_palette_message().
extern "C" __attribute__((used)) int krombix_read_palettes(const char* name,
                                                           const unsigned char* bytes, int size) {
    palettes.clear();
    listedNames.clear();
    message.clear();
    const auto format = krombix::formatOfFileName(name);
    if (!format || !krombix::canRead(*format)) {
        message = "its name's ending names no palette format that is read";
        return -1;
    }
    try {
        palettes = krombix::readPalettes(
            *format, std::string_view(reinterpret_cast<const char*>(bytes),
                                      static_cast<std::size_t>(size > 0 ? size : 0)));
        krombix::PaletteNamer namer;
        for (const krombix::Palette& palette : palettes) {
            // A file's one palette may have no name: the page names it after the file.
            listedNames.push_back(palette.name.empty() ? std::string()
                                                       : namer.nameNext(palette.name));
        }
    } catch (const krombix::FormatError& failure) {
        message = failure.message;
        return -1;
    } catch (const std::bad_alloc&) {
        palettes.clear();
        listedNames.clear();
        message = "too big to convert here: out of memory";
        return -1;
    }
    return static_cast<int>(palettes.size());
}

// A picture's pixels, as canvas image data gives them (8-bit RGBA, rows from the top), are
// taken a few rows at a time, so that no copy of the whole picture is needed here; the finish
// makes them the one palette, 1, or gives -1 with the reason in krombix_palette_message().
extern "C" __attribute__((used)) int krombix_picture_start(int width) {
    palettes.clear();
    listedNames.clear();
    message.clear();
    picture.reset();
    pictureWidth = static_cast<std::size_t>(width > 0 ? width : 0);
    try {
        picture.emplace(pictureWidth);
    } catch (const std::bad_alloc&) {
        message = "no memory for the picture";
        return -1;
    }
    return 0;
}

extern "C" __attribute__((used)) void krombix_picture_rows(const unsigned char* rgba, int rows) {
    if (!picture) return;
    for (int y = 0; y < rows; ++y)
        picture->addRow(rgba + static_cast<std::size_t>(y) * pictureWidth * 4);
}

extern "C" __attribute__((used)) int krombix_picture_finish() {
    if (!picture) return -1;
    try {
        palettes = {picture->palette()};
        listedNames = {std::string()};  // named after the file, as a file's one palette may be
    } catch (const krombix::FormatError& failure) {
        message = failure.message;
    }
    picture.reset();
    return palettes.empty() ? -1 : 1;
}

extern "C" __attribute__((used)) const char* krombix_palette_message() {
    return message.c_str();
}

extern "C" __attribute__((used)) const char* krombix_palette_name(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= palettes.size()) return "";
    text = listedNames[static_cast<std::size_t>(index)];
    return text.c_str();
}

// What the reading dropped or filled in, one note a line.
extern "C" __attribute__((used)) const char* krombix_palette_notes(int index) {
    text.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= palettes.size()) return "";
    for (const std::string& note : palettes[static_cast<std::size_t>(index)].notes) {
        text += note + "\n";
    }
    return text.c_str();
}

// The palette written in the format that `ending` names (".gpl", ...), its bytes at
// krombix_written_bytes() and what the file does not hold of it at krombix_written_notes();
// -1 for no such palette or format. `name` stands in for a palette without one.
extern "C" __attribute__((used)) int krombix_write_palette(int index, const char* ending,
                                                           const char* name) {
    const auto format = krombix::formatOfEnding(ending);
    if (!format || index < 0 || static_cast<std::size_t>(index) >= palettes.size()) return -1;
    krombix::Palette palette = palettes[static_cast<std::size_t>(index)];
    if (palette.name.empty() && krombix::holdsName(*format)) palette.name = name;
    written = krombix::writePalette(*format, palette);
    written_notes.clear();
    for (const std::string& note : krombix::writingNotes(*format, palette)) {
        written_notes += note + "\n";
    }
    return static_cast<int>(written.size());
}

extern "C" __attribute__((used)) const char* krombix_written_notes() {
    return written_notes.c_str();
}

extern "C" __attribute__((used)) const unsigned char* krombix_written_bytes() {
    return reinterpret_cast<const unsigned char*>(written.data());
}
