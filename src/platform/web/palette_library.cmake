# SPDX-License-Identifier: GPL-2.0-or-later
# The page's palette library: the palettes of Debian's flam3-palette and gimp-data (both
# GPL-3+, so the file ships on its own beside the site), read by the formats library in a tool
# built for this machine with its own compiler and written into one file that the page fetches
# when its Library panel is first opened. It is not among the files a first visit installs.
set(KROMBIX_LIBRARY_NAME palette_library.bin)
set(KROMBIX_LIBRARY_FILE ${KROMBIX_SITE_DIR}/${KROMBIX_LIBRARY_NAME})
set(library_file ${KROMBIX_LIBRARY_FILE})

set(flame_palettes /usr/share/flam3/flam3-palettes.xml)
set(gimp_dir /usr/share/gimp/2.0)
file(GLOB gimp_palettes CONFIGURE_DEPENDS ${gimp_dir}/palettes/*.gpl)
file(GLOB gimp_gradients CONFIGURE_DEPENDS ${gimp_dir}/gradients/*.ggr)
list(SORT gimp_palettes)
list(SORT gimp_gradients)
if(NOT EXISTS ${flame_palettes} OR NOT gimp_palettes OR NOT gimp_gradients)
    message(FATAL_ERROR "the page's palette library needs Debian's flam3-palette and gimp-data "
                        "packages: scripts/setup web installs them")
endif()

set(library_tool ${PROJECT_BINARY_DIR}/host/write_palette_library)
file(GLOB library_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/formats/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/services/*.cpp)
list(APPEND library_sources ${CMAKE_CURRENT_SOURCE_DIR}/services/deflate/zlib_stream.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/library/write_palette_library.cpp)
krombix_host_tool(${library_tool} "palette library writer" ${library_sources})

set(gpl3 "GPL-3+ (GNU General Public License, version 3 or later)")
add_custom_command(
    OUTPUT ${library_file}
    COMMAND ${library_tool} ${library_file}.new
            --collection "flam3 palettes" "Debian's flam3-palette package: ${flame_palettes}"
                         ${gpl3} ${flame_palettes}
            --collection "GIMP palettes" "Debian's gimp-data package: ${gimp_dir}/palettes"
                         ${gpl3} ${gimp_palettes}
            --collection "GIMP gradients" "Debian's gimp-data package: ${gimp_dir}/gradients"
                         ${gpl3} ${gimp_gradients}
    COMMAND ${CMAKE_COMMAND} -E rename ${library_file}.new ${library_file}
    DEPENDS ${library_tool} ${flame_palettes} ${gimp_palettes} ${gimp_gradients}
    COMMENT "Writing the page's palette library"
    VERBATIM)

# The licences the site's files are under, shown beside the library: this build's copyright
# file and the text of the GPL version 3 (Debian's base-files has it). Neither is installed on
# a first visit.
set(KROMBIX_SITE_COPYRIGHT ${KROMBIX_SITE_DIR}/copyright.txt ${KROMBIX_SITE_DIR}/GPL-3.txt)
add_custom_command(
    OUTPUT ${KROMBIX_SITE_COPYRIGHT}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/copyright
            ${KROMBIX_SITE_DIR}/copyright.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/common-licenses/GPL-3 ${KROMBIX_SITE_DIR}/GPL-3.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright /usr/share/common-licenses/GPL-3)
# What the site's service worker keeps only once the page has fetched it.
set(KROMBIX_KEPT_WHEN_FETCHED ${KROMBIX_LIBRARY_NAME} copyright.txt GPL-3.txt)
