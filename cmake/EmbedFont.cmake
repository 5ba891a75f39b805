# SPDX-License-Identifier: GPL-2.0-or-later
# Turns a gzip-compressed PSF1 font into a C++ array of 256 glyphs of 16 rows each.
if(NOT EXISTS "${FONT}")
    message(FATAL_ERROR "Font ${FONT} not found: install the console-data package (scripts/setup)")
endif()
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(raw "${OUTPUT}.psf")
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${raw}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Cannot decompress ${FONT}")
endif()
file(READ "${raw}" header LIMIT 4 HEX)
if(NOT header MATCHES "^3604..10$")
    message(FATAL_ERROR "${FONT} is not a PSF1 font with 16-row glyphs (header ${header})")
endif()
file(READ "${raw}" glyphs OFFSET 4 LIMIT 4096 HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
file(WRITE "${OUTPUT}" "// Generated from ${FONT}; do not edit.\n#include <array>\n#include <cstdint>\n\n"
    "namespace krombix {\nextern const std::array<std::uint8_t, 4096> kVgaFont8x16;\n"
    "const std::array<std::uint8_t, 4096> kVgaFont8x16 = {${glyphs}};\n}  // namespace krombix\n")
file(REMOVE "${raw}")
