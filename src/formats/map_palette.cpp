// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/map_palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "formats/palette_text.h"
#include "formats/text_fields.h"
#include "services/failure.h"
#include "services/file_system.h"
#include "services/line_reader.h"
#include "services/map_line.h"
#include "services/map_lines.h"
#include "services/memory_file.h"

namespace krombix {

namespace {

constexpr int kNoDescriptor = -1;

std::string whyTheLineFails(int number) {
    switch (number) {
        case error::kIllegalFunctionCall:
            return "red, green and blue are not all there";
        case error::kOverflow:
            return "a number is out of range";
        case error::kLineBufferOverflow:
            return "the line is longer than 1 MiB";
        default:
            return std::string(failureMessage(number));
    }
}

std::uint8_t clampComponent(std::int16_t value, int& clamped) {
    if (value < 0 || value > 255) ++clamped;
    return static_cast<std::uint8_t>(std::clamp<int>(value, 0, 255));
}

}  // namespace

Palette readMapPalette(std::string_view bytes) {
    MemoryFile file(bytes);
    LineReader reader(file, kNoDescriptor);
    Palette palette;
    int clamped = 0;
    int commented = 0;
    for (std::size_t entry = 0; entry < kTableSize; ++entry) {
        std::int16_t red = 0, green = 0, blue = 0;
        try {
            const std::string line = reader.readLine();
            parseMapLine(line, red, green, blue);
            if (splitFields(line).size() > 3) ++commented;
        } catch (const Failure& failure) {
            if (failure.number == error::kInputPastEndOfFile) {
                raiseFormatError("the file ends after " + std::to_string(entry) +
                                 " lines: a MAP file has 256");
            }
            raiseFormatError(atLine(entry) + whyTheLineFails(failure.number));
        }
        palette.colours[entry] = {clampComponent(red, clamped), clampComponent(green, clamped),
                                  clampComponent(blue, clamped)};
    }
    if (clamped > 0) {
        palette.notes.push_back(std::to_string(clamped) +
                                " components outside 0..255 were clamped into it");
    }
    if (commented > 0) {
        palette.notes.push_back("the comments of " + counted(commented, "line", "lines") +
                                " are not kept");
    }
    return palette;
}

std::string writeMapPalette(const Palette& palette) {
    std::array<std::int16_t, kMapEntries> red{}, green{}, blue{};
    for (std::size_t i = 0; i < kMapEntries; ++i) {
        red[i] = palette.colours[i].red;
        green[i] = palette.colours[i].green;
        blue[i] = palette.colours[i].blue;
    }
    return MapLines(red, green, blue).text();
}

}  // namespace krombix
