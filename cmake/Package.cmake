# SPDX-License-Identifier: GPL-2.0-or-later
# `cmake --build <build folder> --target package` writes a Debian package of whatever the install
# rules install, with its dependencies found by dpkg-shlibdeps: the programs' as Depends, the
# modules' as Recommends (packaging/dependencies.cmake, run by cpack).
set(KROMBIX_PACKAGE_CONTACT "KROMBIX maintainers <maintainers@krombix.invalid>"
    CACHE STRING "The maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krombix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KROMBIX_PACKAGE_CONTACT})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(programs)
foreach(program krombix krombix_convert_program)
    if(TARGET ${program})
        list(APPEND programs $<TARGET_FILE:${program}>)
    endif()
endforeach()
set(modules)
foreach(module krombix_window krombix_audio)
    if(TARGET ${module})
        list(APPEND modules $<TARGET_FILE:${module}>)
    endif()
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/packaging/dependencies.cmake
     CONTENT "set(KROMBIX_PROGRAMS \"${programs}\")
set(KROMBIX_MODULES \"${modules}\")
include(${PROJECT_SOURCE_DIR}/packaging/dependencies.cmake)
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/dependencies.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "full-screen editor for 256-colour palettes and MAP files
KROMBIX edits a palette of 256 colour entries on the levels of a VGA palette
register, shows the current entry's colour, and saves and loads MAP files, the
plain-text palettes that fractal programs use. It runs in a window of its own
(X11 or Wayland) or in a terminal.")

# Debian's documentation of a package: its copyright and its changelog, compressed without a
# time stamp. The date follows SOURCE_DATE_EPOCH where it is set.
string(TIMESTAMP KROMBIX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${changelog}
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(krombix_package_documents ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
