# SPDX-License-Identifier: GPL-2.0-or-later
# krombix-convert.exe: the formats and the converter on Windows's own file calls. The services
# that make the save and the editor's text files out of POSIX calls stay out.
file(GLOB services_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/services/*.cpp)
foreach(posix_only file_system file_writer write_target temporary_files file_identity
        file_checks file_name text_file in_place_rewrite posix_whole_files)
    list(REMOVE_ITEM services_sources ${CMAKE_CURRENT_SOURCE_DIR}/services/${posix_only}.cpp)
endforeach()
file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/services/windows/*.cpp)
# PNGs deflated by Debian's zlib for MinGW, linked in whole as the rest is.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
add_library(krombix_services STATIC ${services_sources} ${windows_sources}
            ${CMAKE_CURRENT_SOURCE_DIR}/services/deflate/zlib_stream.cpp)
target_link_libraries(krombix_services PRIVATE ZLIB::ZLIB)
target_include_directories(krombix_services PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(krombix_services PRIVATE krombix_warnings)

krombix_layer(krombix_formats formats)
target_link_libraries(krombix_formats PUBLIC krombix_services)

# The pictures' decoders come from Debian's libpng and libjpeg-turbo, which it has for Linux only.
file(GLOB convert_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/convert/*.cpp)
list(REMOVE_ITEM convert_sources ${CMAKE_CURRENT_SOURCE_DIR}/convert/png_picture.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/convert/jpeg_picture.cpp)
add_library(krombix_convert STATIC ${convert_sources}
            ${CMAKE_CURRENT_SOURCE_DIR}/convert/windows/pictures_not_decoded.cpp)
target_include_directories(krombix_convert PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(krombix_convert PRIVATE krombix_warnings)
target_link_libraries(krombix_convert PUBLIC krombix_formats krombix_services)
target_compile_definitions(krombix_convert PRIVATE KROMBIX_VERSION="${PROJECT_VERSION}")

# Linked whole, so that the program needs none of MinGW's own libraries beside it.
add_executable(krombix_convert_program convert_main_windows.cpp)
set_target_properties(krombix_convert_program PROPERTIES OUTPUT_NAME krombix-convert)
target_link_libraries(krombix_convert_program PRIVATE krombix_convert krombix_warnings)
target_link_options(krombix_convert_program PRIVATE -static -municode)

if(KROMBIX_BUILD_TESTS)
    include(${PROJECT_SOURCE_DIR}/tests/windows/windows_tests.cmake)
endif()
