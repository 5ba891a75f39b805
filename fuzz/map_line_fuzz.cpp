// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a MAP file: read line by line and taken apart as the load does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "services/failure.h"
#include "services/file_system.h"
#include "services/line_reader.h"
#include "services/map_line.h"
#include "services/memory_file.h"

namespace {

constexpr int kFileDescriptor = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    krombix::MemoryFile file({reinterpret_cast<const char*>(data), size});
    krombix::LineReader reader(file, kFileDescriptor);
    std::size_t lines = 0;
    try {
        for (;;) {
            const std::string line = reader.readLine();
            FUZZ_CHECK(++lines <= size);  // every line takes at least one byte
            FUZZ_CHECK(line.size() <= krombix::LineReader::kLongestLine);
            FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0\x1a", 4)) == std::string::npos);
            std::int16_t red = 0, green = 0, blue = 0;
            try {
                krombix::parseMapLine(line, red, green, blue);
            } catch (const krombix::Failure& failure) {
                FUZZ_CHECK(failure.number == krombix::error::kIllegalFunctionCall ||
                           failure.number == krombix::error::kOverflow ||
                           failure.number == krombix::error::kTypeMismatch);
            }
        }
    } catch (const krombix::Failure& failure) {
        FUZZ_CHECK(failure.number == krombix::error::kInputPastEndOfFile ||
                   failure.number == krombix::error::kLineBufferOverflow);
    }
    return 0;
}
