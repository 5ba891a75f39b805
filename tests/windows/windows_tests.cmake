# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows side's tests, which tests/windows/wine_test.sh runs under wine. GoogleTest is
# built from Debian's sources with the cross compiler: Debian ships its libraries for Linux only.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_executable(windows_file_tests ${CMAKE_CURRENT_LIST_DIR}/windows_file_tests.cpp)
target_link_libraries(windows_file_tests PRIVATE krombix_convert gtest gtest_main
                      krombix_warnings)
target_link_options(windows_file_tests PRIVATE -static)

add_executable(convert_batch ${CMAKE_CURRENT_LIST_DIR}/convert_batch.cpp)
target_link_libraries(convert_batch PRIVATE krombix_convert krombix_warnings)
target_link_options(convert_batch PRIVATE -static)
