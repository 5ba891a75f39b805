# SPDX-License-Identifier: GPL-2.0-or-later
# The editor as a web page: krombix.js and krombix.wasm beside the page's own files, in one
# folder that any static file server can serve.
set(KROMBIX_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(page_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page)
set(page_files index.html page.js speaker.js folder.js)

# The page's flags, which its floor in bench/ is linked with too.
set(KROMBIX_WEB_LINK_OPTIONS
    -fexceptions
    -sASYNCIFY
    # Room for the locals of every frame that a wait unwinds: line entry inside a load is deep.
    -sASYNCIFY_STACK_SIZE=65536
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency
    -lidbfs.js)

add_executable(krombix web_main.cpp platform/web/web_machine.cpp)
target_link_libraries(krombix PRIVATE krombix_editor krombix_web_logic krombix_warnings)
set_target_properties(krombix PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KROMBIX_SITE_DIR})
target_link_options(krombix PRIVATE ${KROMBIX_WEB_LINK_OPTIONS}
                    -sEXPORTED_FUNCTIONS=_main,_krombix_key_down)

foreach(file ${page_files})
    add_custom_command(
        OUTPUT ${KROMBIX_SITE_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${KROMBIX_SITE_DIR}/${file}
        DEPENDS ${page_dir}/${file})
    list(APPEND site_files ${KROMBIX_SITE_DIR}/${file})
endforeach()

# A compressed copy beside each file, for static hosts that serve .gz or .br when the browser
# takes them. gzip is everywhere; brotli comes with scripts/setup's web packages.
find_program(KROMBIX_GZIP gzip REQUIRED)
find_program(KROMBIX_BROTLI brotli)
if(NOT KROMBIX_BROTLI)
    message(STATUS "brotli not found: the site gets .gz copies only (scripts/setup web)")
endif()
function(krombix_compressed_copies file dependency)
    set(outputs ${file}.gz)
    set(commands COMMAND ${KROMBIX_GZIP} -9 -n -k -f ${file})
    if(KROMBIX_BROTLI)
        list(APPEND outputs ${file}.br)
        list(APPEND commands COMMAND ${KROMBIX_BROTLI} -q 11 -k -f ${file})
    endif()
    # Both tools give a copy the time of its file; touched, it is newer than what it came from.
    add_custom_command(OUTPUT ${outputs} ${commands} COMMAND ${CMAKE_COMMAND} -E touch ${outputs}
                       DEPENDS ${dependency})
    set(compressed_files ${compressed_files} ${outputs} PARENT_SCOPE)
endfunction()
foreach(file ${page_files})
    krombix_compressed_copies(${KROMBIX_SITE_DIR}/${file} ${KROMBIX_SITE_DIR}/${file})
endforeach()
foreach(file krombix.js krombix.wasm)
    krombix_compressed_copies(${KROMBIX_SITE_DIR}/${file} krombix)
endforeach()
add_custom_target(krombix_page ALL DEPENDS ${site_files} ${compressed_files})

include(${PROJECT_SOURCE_DIR}/bench/web_floor.cmake)
