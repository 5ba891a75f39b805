# SPDX-License-Identifier: GPL-2.0-or-later
# Read by cpack: the package's Depends are the libraries the programs need, and its Recommends
# what only the modules need (SDL2 and X11). Without them the editor runs in the terminal, so a
# system with no display is not made to install a windowing stack. KROMBIX_PROGRAMS and
# KROMBIX_MODULES name the built files.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(KROMBIX_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
# dpkg-shlibdeps reads the package's name from a control file in the folder it runs in.
set(work ${CPACK_TOPLEVEL_DIRECTORY}/krombix-dependencies)
file(MAKE_DIRECTORY ${work}/debian)
file(WRITE ${work}/debian/control "Source: krombix\n\nPackage: krombix\nArchitecture: any\n")
set(arguments -O -dDepends ${KROMBIX_PROGRAMS})
if(KROMBIX_MODULES)
    list(APPEND arguments -dRecommends ${KROMBIX_MODULES})
endif()
execute_process(COMMAND ${KROMBIX_DPKG_SHLIBDEPS} ${arguments}
                WORKING_DIRECTORY ${work}
                OUTPUT_VARIABLE substitutions ERROR_VARIABLE complaints
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
endif()
# dpkg-shlibdeps itself leaves out of Recommends what Depends already holds at that version.
string(REGEX MATCH "shlibs:Depends=([^\n]*)" ignored "${substitutions}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
string(REGEX MATCH "shlibs:Recommends=([^\n]*)" ignored "${substitutions}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CMAKE_MATCH_1}")
