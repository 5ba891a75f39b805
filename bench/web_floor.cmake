# SPDX-License-Identifier: GPL-2.0-or-later
# The web page's floor, for bench/web_figures.js: an empty module linked with the page's first flags,
# on a page that draws a first frame and a 16 x 16 rectangle at each key. The file system is
# linked in as the page's own file calls link it in; an empty main alone would drop it.
set(KROMBIX_FLOOR_DIR ${PROJECT_BINARY_DIR}/floor)
set(floor_source ${PROJECT_SOURCE_DIR}/bench/web_floor)

add_executable(krombix_floor_module ${floor_source}/empty_module.cpp)
set_target_properties(krombix_floor_module PROPERTIES OUTPUT_NAME empty SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${KROMBIX_FLOOR_DIR})
# The page's flags as they were when the floor was first measured, kept so that its figures stay
# comparable however the page's change.
set(floor_link_options
    -fexceptions
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=65536
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency,stringToUTF8)
set_target_properties(krombix_floor_module PROPERTIES KROMBIX_FIRST_WEB_FLAGS ON)
target_link_options(krombix_floor_module PRIVATE ${floor_link_options}
                    -sEXPORTED_FUNCTIONS=_main -sFORCE_FILESYSTEM)

foreach(file index.html floor.js)
    add_custom_command(
        OUTPUT ${KROMBIX_FLOOR_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${floor_source}/${file} ${KROMBIX_FLOOR_DIR}/${file}
        DEPENDS ${floor_source}/${file})
    list(APPEND floor_files ${KROMBIX_FLOOR_DIR}/${file})
endforeach()
add_custom_target(krombix_floor_page ALL DEPENDS ${floor_files})
