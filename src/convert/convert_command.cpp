// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/convert_command.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/input_file.h"
#include "convert/map_folder.h"
#include "convert/palette_choice.h"
#include "convert/picture_file.h"
#include "formats/palette_formats.h"
#include "formats/palette_names.h"
#include "services/failure.h"
#include "services/path_separators.h"
#include "services/whole_files.h"

namespace krombix {

namespace {

constexpr std::string_view kProgram = kConvertProgram;

constexpr std::string_view kUsageHead =
    R"(krombix-convert - palettes from and to other programs' files, by their names' endings

Usage: krombix-convert [--palette NAME] IN OUT   convert IN into OUT
       krombix-convert --each IN FOLDER          every palette of IN as a MAP file in FOLDER
       krombix-convert --list IN                 name the palettes that IN holds
       krombix-convert --help | --version

Formats:
)";

constexpr std::string_view kUsageTail = R"(
Pictures: a PNG or JPEG picture gives one palette. A palette strip (256 wide, every
row alike, as .png is written) gives its columns; a picture of at most 256 colours
gives them in the order first seen (the rest black); any other, 256 colours by median
cut, ordered so that neighbours are alike, entry 0 the darkest.

A file of several palettes needs --palette NAME, a name as --list gives it, or
--palette '#N' for its Nth palette. --each names the MAP files from the names that
--list gives, at most 12 characters with .map, never a name that FOLDER has, and
prints each file's path in the order of --list. Status: 0 converted, 1 bad input
(one line on standard error, no output file), 2 bad arguments.
)";

// A line of the list of formats, the endings in a column of their own.
std::string formatLine(const std::string& endings, std::string_view summary) {
    constexpr std::size_t kEndingsColumn = 24;
    std::string line = endings;
    line.resize(std::max(line.size() + 1, kEndingsColumn), ' ');
    return "  " + line + std::string(summary) + "\n";
}

// One line a format, then the pictures that are no palette format.
std::string usage() {
    std::string text(kUsageHead);
    for (const PaletteFormatRow& row : paletteFormats()) {
        std::string endings;
        for (std::string_view ending : row.endings) {
            if (ending.empty()) continue;
            if (!endings.empty()) endings += ", ";
            endings += ending;
        }
        text += formatLine(endings, row.summary);
    }
    std::string pictures;
    for (std::string_view ending : pictureEndingsRead()) {
        if (formatOfFileName("x" + std::string(ending))) continue;
        if (!pictures.empty()) pictures += ", ";
        pictures += ending;
    }
    return text + formatLine(pictures, "a picture (read only: see pictures)") +
           std::string(kUsageTail);
}

struct Request {
    bool list = false;
    bool each = false;
    std::optional<std::string> paletteName;
    std::vector<std::string> files;
};

// One line on standard error, whatever the names in it hold.
std::string messageLine(const std::string& text) {
    return std::string(kProgram) + ": " + printableText(text) + "\n";
}

ConvertReply usageError(const std::string& why) {
    return {{}, messageLine(why + " (see krombix-convert --help)"), kBadUsageStatus};
}

ConvertReply inputError(const std::string& file, const std::string& why) {
    return {{}, messageLine(file + ": " + why), kBadInputStatus};
}

// The name a palette goes by: its own, else its file's name without folder and ending.
std::string nameOf(const std::string& name, const std::string& file) {
    if (!name.empty()) return name;
    std::string base = file.substr(file.find_last_of(kFolderSeparators) + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return printableText(base);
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

// Reads the file, which isReadable took, and hands each palette on (a picture's one) with its
// name and the name it is listed under.
template <typename Take>
void visitNamedPalettes(WholeFiles& files, const std::string& file, Take take) {
    if (isPictureName(file)) refuseUnreadPictureType(file);
    const std::string bytes = readInputFile(files, file);
    PaletteNamer namer;
    const auto visit = [&](const PaletteInFile& palette) {
        const std::string own = nameOf(palette.name(), file);
        take(palette, own, namer.nameNext(own));
    };
    if (isPictureName(file)) {
        visit(PaletteAsRead(readPicture(file, bytes)));
        return;
    }
    visitPalettes(*formatOfFileName(file), bytes, visit);
}

std::string notesOf(const std::vector<std::string>& notes, const std::string& file) {
    std::string text;
    for (const std::string& note : notes) {
        text += messageLine(file + ": " + note);
    }
    return text;
}

ConvertReply listPalettes(WholeFiles& files, const std::string& file) {
    std::string why;
    if (!isReadable(file, why)) return usageError(why);
    try {
        ConvertReply reply;
        visitNamedPalettes(
            files, file, [&](const PaletteInFile&, const std::string&, const std::string& listed) {
                reply.standardOutput += listed + '\n';
            });
        return reply;
    } catch (const FormatError& failure) {
        return inputError(file, failure.message);
    } catch (const std::bad_alloc&) {
        return inputError(file, "out of memory");
    }
}

ConvertReply convert(WholeFiles& files, const Request& request) {
    const std::string& in = request.files[0];
    const std::string& out = request.files[1];
    std::string why;
    if (!isReadable(in, why)) return usageError(why);
    const auto outFormat = formatOfFileName(out);
    if (!outFormat) return usageError(out + ": its ending names no palette format");
    PaletteChoice choice(request.paletteName);
    std::optional<Palette> chosen;
    try {
        visitNamedPalettes(
            files, in,
            [&](const PaletteInFile& palette, const std::string& own, const std::string& listed) {
                choice.consider(palette, own, listed);
            });
        chosen = choice.chosen(why);
    } catch (const FormatError& failure) {
        return inputError(in, failure.message);
    } catch (const std::bad_alloc&) {
        return inputError(in, "out of memory");
    }
    if (!chosen) return inputError(in, why);
    Palette palette = *chosen;
    // A format without names needs none, and loses none that the file did not hold.
    if (holdsName(*outFormat)) palette.name = nameOf(palette.name, in);
    if (const int failed = files.save(out, writePalette(*outFormat, palette))) {
        return inputError(out, std::string(failureMessage(failed)));
    }
    return {{},
            notesOf(chosen->notes, in) + notesOf(writingNotes(*outFormat, palette), out),
            kConvertedStatus};
}

// Leaves the reading of the input once a palette could not be written.
struct StopWriting {
    ConvertReply failure;
};

// The input read once, each palette written as it comes, under a name of its own made from the
// name it is listed under.
ConvertReply writeEach(WholeFiles& files, const Request& request) {
    const std::string& in = request.files[0];
    const std::string& folder = request.files[1];
    std::string why;
    if (!isReadable(in, why)) return usageError(why);
    MapFolder target(files, folder);
    if (const auto& failed = target.listingFailure()) return inputError(folder, *failed);
    ConvertReply reply;
    try {
        visitNamedPalettes(
            files, in,
            [&](const PaletteInFile& found, const std::string& own, const std::string& listed) {
                Palette palette = found.palette();
                palette.name = own;
                const MapFolder::Written written = target.write(palette, listed);
                if (written.failure) throw StopWriting{inputError(written.path, *written.failure)};
                reply.standardOutput += printableText(written.path) + '\n';
                reply.standardError += notesOf(palette.notes, in + ": " + listed);
            });
    } catch (StopWriting& stopped) {
        stopped.failure.standardOutput = reply.standardOutput;
        return stopped.failure;
    } catch (const FormatError& failure) {
        ConvertReply failed = inputError(in, failure.message);
        failed.standardOutput = reply.standardOutput;
        return failed;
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

ConvertReply answer(std::span<const char* const> arguments, WholeFiles& files) {
    if (arguments.size() == 1 && std::string_view(arguments[0]) == "--help") {
        return {usage(), {}, kConvertedStatus};
    }
    if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version") {
        return {std::string(kProgram) + " " KROMBIX_VERSION "\n", {}, kConvertedStatus};
    }
    std::string why;
    const auto request = parseRequest(arguments, why);
    if (!request) return usageError(why);
    if (request->list) return listPalettes(files, request->files[0]);
    if (request->each) return writeEach(files, *request);
    return convert(files, *request);
}

}  // namespace

ConvertReply runConvert(std::span<const char* const> arguments, WholeFiles& files) {
    // Whatever fails is one line and status 1, never an exception out of main.
    try {
        return answer(arguments, files);
    } catch (const std::bad_alloc&) {
        return {{}, messageLine("out of memory"), kBadInputStatus};
    } catch (const Failure& failure) {
        return {{}, messageLine(std::string(failureMessage(failure.number))), kBadInputStatus};
    } catch (const std::exception& failure) {
        return {{}, messageLine(failure.what()), kBadInputStatus};
    }
}

}  // namespace krombix
