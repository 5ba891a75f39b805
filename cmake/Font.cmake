# SPDX-License-Identifier: GPL-2.0-or-later
# The screen font is compiled into the binary: the program must not need a font file at run time.
set(KROMBIX_FONT_FILE "/usr/share/consolefonts/default8x16.psf.gz" CACHE FILEPATH
    "PSF1 8x16 font with 256 glyphs in code page 437 order")

function(krombix_generate_font output)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DFONT=${KROMBIX_FONT_FILE} -DOUTPUT=${output}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFont.cmake
        DEPENDS ${KROMBIX_FONT_FILE} ${PROJECT_SOURCE_DIR}/cmake/EmbedFont.cmake
        COMMENT "Embedding the 8x16 screen font")
endfunction()
