// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/convert_command.h"

#include <optional>
#include <string_view>
#include <vector>

#include "convert/input_file.h"
#include "convert/output_file.h"
#include "convert/palette_folder.h"
#include "convert/picture_file.h"
#include "formats/palette_formats.h"
#include "services/temporary_files.h"

namespace krombix {

namespace {

constexpr std::string_view kProgram = "krombix-convert";

constexpr std::string_view kUsage =
    R"(krombix-convert - palettes from and to other programs' files, by their names' endings

Usage: krombix-convert [--palette NAME] IN OUT   convert IN into OUT
       krombix-convert --each IN FOLDER          every palette of IN as a MAP file in FOLDER
       krombix-convert --list IN                 name the palettes that IN holds
       krombix-convert --help | --version

Formats:
  .map                    MAP file, 256 lines of R G B (the editor's pload and psave)
  .gpl                    GIMP palette
  .ggr                    GIMP gradient (read: sampled at 256 points)
  .ugr                    Ultra Fractal gradients (read: sampled; one palette each)
  .xml, .flame, .flam3    flame palettes (one palette each)
  .act                    Adobe colour table
  .pal                    JASC palette
  .png                    a 256 x 16 picture of the palette; read: see pictures
  .jpg, .jpeg             read: see pictures

Pictures: a PNG palette strip (256 wide, every row alike) gives its columns; a picture
of at most 256 colours gives them in the order first seen (the rest black); any other,
256 colours by median cut, ordered so that neighbours are alike, entry 0 the darkest.

A file of several palettes needs --palette NAME. --each names the MAP files from the
palettes' names, at most 12 characters with .map, never a name that FOLDER has, and
prints each file's path. Status: 0 converted, 1 bad input (one line on standard
error, no output file), 2 bad arguments.
)";

struct Request {
    bool list = false;
    bool each = false;
    std::optional<std::string> paletteName;
    std::vector<std::string> files;
};

ConvertReply usageError(const std::string& why) {
    return {{},
            std::string(kProgram) + ": " + why + " (see krombix-convert --help)\n",
            kBadUsageStatus};
}

ConvertReply inputError(const std::string& file, const std::string& why) {
    return {{}, std::string(kProgram) + ": " + file + ": " + why + "\n", kBadInputStatus};
}

// The name a palette goes by: its own, else its file's name without folder and ending.
std::string nameOf(const Palette& palette, const std::string& file) {
    if (!palette.name.empty()) return palette.name;
    std::string base = file.substr(file.find_last_of('/') + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return base;
}

// Whether the file's ending names something read: a palette format or a picture.
bool isReadable(const std::string& file, std::string& why) {
    if (isPictureName(file)) return true;
    const auto format = formatOfFileName(file);
    if (!format) {
        why = file + ": its ending names no palette format";
        return false;
    }
    if (!canRead(*format)) {
        why = file + ": its format is written, not read";
        return false;
    }
    return true;
}

// Every palette of the file: a picture gives one. Raises FormatError.
std::vector<Palette> readInput(FileSystem& fileSystem, const std::string& file) {
    if (isPictureName(file)) refuseUnreadPictureType(file);
    std::string bytes = readInputFile(fileSystem, file);
    if (isPictureName(file)) return {readPicture(file, bytes)};
    return readPalettes(*formatOfFileName(file), bytes);
}

const Palette* choosePalette(const std::vector<Palette>& palettes, const Request& request,
                             const std::string& file, std::string& why) {
    if (!request.paletteName) {
        if (palettes.size() == 1) return &palettes.front();
        why = "holds " + std::to_string(palettes.size()) +
              " palettes: choose one with --palette NAME (see --list)";
        return nullptr;
    }
    for (const Palette& palette : palettes) {
        if (nameOf(palette, file) == *request.paletteName) return &palette;
    }
    why = "holds no palette named '" + *request.paletteName + "' (see --list)";
    return nullptr;
}

std::string notesOf(const Palette& palette, const std::string& file) {
    std::string text;
    for (const std::string& note : palette.notes) {
        text += std::string(kProgram) + ": " + file + ": " + note + "\n";
    }
    return text;
}

ConvertReply listPalettes(FileSystem& fileSystem, const std::string& file) {
    std::string why;
    if (!isReadable(file, why)) return usageError(why);
    try {
        const auto palettes = readInput(fileSystem, file);
        ConvertReply reply;
        for (const Palette& palette : palettes)
            reply.standardOutput += nameOf(palette, file) + "\n";
        return reply;
    } catch (const FormatError& failure) {
        return inputError(file, failure.message);
    }
}

ConvertReply convert(FileSystem& fileSystem, const Request& request) {
    const std::string& in = request.files[0];
    const std::string& out = request.files[1];
    std::string why;
    if (!isReadable(in, why)) return usageError(why);
    const auto outFormat = formatOfFileName(out);
    if (!outFormat) return usageError(out + ": its ending names no palette format");
    std::vector<Palette> palettes;
    try {
        palettes = readInput(fileSystem, in);
    } catch (const FormatError& failure) {
        return inputError(in, failure.message);
    }
    const Palette* chosen = choosePalette(palettes, request, in, why);
    if (chosen == nullptr) return inputError(in, why);
    Palette palette = *chosen;
    palette.name = nameOf(palette, in);
    TemporaryCleanUp cleanUp;
    if (const auto failed =
            writeOutputFile(fileSystem, cleanUp, out, writePalette(*outFormat, palette))) {
        return inputError(out, *failed);
    }
    return {{}, notesOf(*chosen, in), kConvertedStatus};
}

// The input parsed once, then each palette written under a name of its own.
ConvertReply writeEach(FileSystem& fileSystem, const Request& request) {
    const std::string& in = request.files[0];
    const std::string& folder = request.files[1];
    std::string why;
    if (!isReadable(in, why)) return usageError(why);
    std::vector<Palette> palettes;
    try {
        palettes = readInput(fileSystem, in);
    } catch (const FormatError& failure) {
        return inputError(in, failure.message);
    }
    std::vector<std::string> titles;
    ConvertReply reply;
    for (const Palette& palette : palettes) {
        titles.push_back(nameOf(palette, in));
        reply.standardError += notesOf(palette, in + ": " + titles.back());
    }
    const FolderWriting writing = writeEachAsMapFile(fileSystem, palettes, titles, folder);
    for (const std::string& path : writing.written) reply.standardOutput += path + "\n";
    if (!writing.failedPath.empty()) {
        reply.standardError = inputError(writing.failedPath, writing.why).standardError;
        reply.exitStatus = kBadInputStatus;
    }
    return reply;
}

std::optional<Request> parseRequest(std::span<const char* const> arguments, std::string& why) {
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--list") {
            request.list = true;
        } else if (argument == "--each") {
            request.each = true;
        } else if (argument == "--palette") {
            if (i + 1 == arguments.size()) {
                why = "--palette needs a name";
                return std::nullopt;
            }
            request.paletteName = arguments[++i];
        } else if (argument.starts_with("--palette=")) {
            request.paletteName = std::string(argument.substr(10));
        } else if (argument.starts_with("-") && argument.size() > 1) {
            why = "unknown option " + std::string(argument);
            return std::nullopt;
        } else {
            request.files.emplace_back(argument);
        }
    }
    if (request.list && request.each) {
        why = "--list and --each are two different requests";
        return std::nullopt;
    }
    const std::size_t wanted = request.list ? 1 : 2;
    if (request.files.size() != wanted) {
        why = request.list   ? "--list takes one file"
              : request.each ? "--each takes the file to read and the folder to write in"
                             : "give the file to read and the file to write";
        return std::nullopt;
    }
    if (request.each && request.paletteName) {
        why = "--each writes every palette; --palette has no place beside it";
        return std::nullopt;
    }
    if (request.list && request.paletteName) {
        why = "--list names every palette; --palette has no place beside it";
        return std::nullopt;
    }
    return request;
}

}  // namespace

ConvertReply runConvert(std::span<const char* const> arguments, FileSystem& fileSystem) {
    if (arguments.size() == 1 && std::string_view(arguments[0]) == "--help") {
        return {std::string(kUsage), {}, kConvertedStatus};
    }
    if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version") {
        return {std::string(kProgram) + " " KROMBIX_VERSION "\n", {}, kConvertedStatus};
    }
    std::string why;
    const auto request = parseRequest(arguments, why);
    if (!request) return usageError(why);
    if (request->list) return listPalettes(fileSystem, request->files[0]);
    if (request->each) return writeEach(fileSystem, *request);
    return convert(fileSystem, *request);
}

}  // namespace krombix
