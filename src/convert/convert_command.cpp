// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/convert_command.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/input_file.h"
#include "formats/palette_formats.h"
#include "services/failure.h"
#include "services/file_writer.h"
#include "services/temporary_files.h"

namespace krombix {

namespace {

constexpr std::string_view kProgram = "krombix-convert";

constexpr std::string_view kUsageHead =
    R"(krombix-convert - palettes from and to other programs' files, by their names' endings

Usage: krombix-convert [--palette NAME] IN OUT   convert IN into OUT
       krombix-convert --list IN                 name the palettes that IN holds
       krombix-convert --help | --version

Formats:
)";

constexpr std::string_view kUsageTail = R"(
A file of several palettes needs --palette NAME. Status: 0 converted, 1 bad input
(one line on standard error, no output file), 2 bad arguments.
)";

// One line a format, its endings in a column of their own.
std::string usage() {
    constexpr std::size_t kEndingsColumn = 24;
    std::string text(kUsageHead);
    for (const PaletteFormatRow& row : paletteFormats()) {
        std::string endings;
        for (std::string_view ending : row.endings) {
            if (ending.empty()) continue;
            if (!endings.empty()) endings += ", ";
            endings += ending;
        }
        endings.resize(std::max(endings.size() + 1, kEndingsColumn), ' ');
        text += "  " + endings + std::string(row.summary) + "\n";
    }
    return text + std::string(kUsageTail);
}

struct Request {
    bool list = false;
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

std::optional<PaletteFormat> readableFormat(const std::string& file, std::string& why) {
    const auto format = formatOfFileName(file);
    if (!format) {
        why = file + ": its ending names no palette format";
    } else if (!canRead(*format)) {
        why = file + ": PNG images are written, not read";
        return std::nullopt;
    }
    return format;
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

// Writes all of `bytes` or nothing: the file it replaces stays as it was on any failure.
std::optional<std::string> writeOutput(FileSystem& fileSystem, const std::string& path,
                                       std::string_view bytes) {
    try {
        TemporaryCleanUp cleanUp;
        auto writer = FileWriter::open(fileSystem, cleanUp, path);
        writer->appendBytes(bytes);
        const int failed = writer->commit();
        if (failed != 0) {
            writer->discard();
            return std::string(failureMessage(failed));
        }
    } catch (const Failure& failure) {
        return std::string(failureMessage(failure.number));
    }
    return std::nullopt;
}

std::string notesOf(const std::vector<std::string>& notes, const std::string& file) {
    std::string text;
    for (const std::string& note : notes) {
        text += std::string(kProgram) + ": " + file + ": " + note + "\n";
    }
    return text;
}

ConvertReply listPalettes(FileSystem& fileSystem, const std::string& file) {
    std::string why;
    const auto format = readableFormat(file, why);
    if (!format) return usageError(why);
    try {
        const auto palettes = readPalettes(*format, readInputFile(fileSystem, file));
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
    const auto inFormat = readableFormat(in, why);
    if (!inFormat) return usageError(why);
    const auto outFormat = formatOfFileName(out);
    if (!outFormat) return usageError(out + ": its ending names no palette format");
    std::vector<Palette> palettes;
    try {
        palettes = readPalettes(*inFormat, readInputFile(fileSystem, in));
    } catch (const FormatError& failure) {
        return inputError(in, failure.message);
    }
    const Palette* chosen = choosePalette(palettes, request, in, why);
    if (chosen == nullptr) return inputError(in, why);
    Palette palette = *chosen;
    // A format without names needs none, and loses none that the file did not hold.
    if (holdsName(*outFormat)) palette.name = nameOf(palette, in);
    if (const auto failed = writeOutput(fileSystem, out, writePalette(*outFormat, palette))) {
        return inputError(out, *failed);
    }
    return {{},
            notesOf(chosen->notes, in) + notesOf(writingNotes(*outFormat, palette), out),
            kConvertedStatus};
}

std::optional<Request> parseRequest(std::span<const char* const> arguments, std::string& why) {
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--list") {
            request.list = true;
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
    const std::size_t wanted = request.list ? 1 : 2;
    if (request.files.size() != wanted) {
        why =
            request.list ? "--list takes one file" : "give the file to read and the file to write";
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
        return {usage(), {}, kConvertedStatus};
    }
    if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version") {
        return {std::string(kProgram) + " " KROMBIX_VERSION "\n", {}, kConvertedStatus};
    }
    std::string why;
    const auto request = parseRequest(arguments, why);
    if (!request) return usageError(why);
    if (request->list) return listPalettes(fileSystem, request->files[0]);
    return convert(fileSystem, *request);
}

}  // namespace krombix
