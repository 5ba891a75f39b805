// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/map_lines.h"

#include "services/line_end.h"

namespace krombix {

MapLines::MapLines(Components red, Components green, Components blue) {
    char* end = buffer_.data();
    for (std::size_t i = 0; i < kMapEntries; ++i) {
        char* const start = end;
        end = writeMapLine(start, red[i], green[i], blue[i]);
        lines_[i] = std::string_view(start, static_cast<std::size_t>(end - start));
    }
}

std::string MapLines::text() const {
    std::size_t size = 0;
    for (std::string_view line : lines_) size += line.size() + kLineEnd.size();
    std::string text;
    text.reserve(size);
    for (std::string_view line : lines_) {
        text.append(line);
        text.append(kLineEnd);
    }
    return text;
}

}  // namespace krombix
