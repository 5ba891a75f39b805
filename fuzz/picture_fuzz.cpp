// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a picture, the first byte choosing the file's ending (even: .png, odd:
// .jpg); the decoders and the colours either give a palette or say why not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/picture_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view name = data[0] % 2 == 0 ? "in.png" : "in.jpg";
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        const krombix::Palette palette = krombix::readPicture(name, bytes);
        FUZZ_CHECK(palette.name.empty());
    } catch (const krombix::FormatError& failure) {
        FUZZ_CHECK(!failure.message.empty());
    }
    return 0;
}
