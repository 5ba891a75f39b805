# SPDX-License-Identifier: GPL-2.0-or-later
# A program the web build runs on this machine (its icons' and its palette library's writers):
# compiled by this machine's compiler, not emscripten, from sources under src/, linked with zlib.
#   krombix_host_tool(TOOL WHAT SOURCE...)   TOOL: the program's path; WHAT: said as it compiles
find_program(KROMBIX_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(KROMBIX_HOST_FLAGS -std=c++20 -O2 -Wall -Wextra -Wpedantic)
if(KROMBIX_WERROR)
    list(APPEND KROMBIX_HOST_FLAGS -Werror)
endif()

function(krombix_host_tool tool what)
    get_filename_component(tool_name ${tool} NAME)
    set(objects)
    foreach(source ${ARGN})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${source})
        string(REPLACE "/" "_" object_name ${relative})
        set(object ${PROJECT_BINARY_DIR}/host/${tool_name}-objects/${object_name}.o)
        add_custom_command(
            OUTPUT ${object}
            COMMAND ${KROMBIX_HOST_CXX} ${KROMBIX_HOST_FLAGS} -I${PROJECT_SOURCE_DIR}/src -MD -MF
                    ${object}.d -c ${source} -o ${object}
            DEPENDS ${source}
            DEPFILE ${object}.d
            COMMENT "Compiling ${relative} for this machine's ${what}")
        list(APPEND objects ${object})
    endforeach()
    add_custom_command(OUTPUT ${tool}
                       COMMAND ${KROMBIX_HOST_CXX} ${objects} -lz -o ${tool}
                       DEPENDS ${objects})
endfunction()
