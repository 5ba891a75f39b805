# SPDX-License-Identifier: GPL-2.0-or-later
# The editor as a web page: krombix.js and krombix.wasm beside the page's own files, in one
# folder that any static file server can serve.
set(KROMBIX_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(page_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page)
set(page_files index.html page.css page.js wasm.js start_check.js screen.js keys.js layout.js pad.js reader.js
    load_buttons.js offline.js speaker.js folder.js folder_store.js leaving.js manifest.webmanifest
    palette_view.js fractal_preview.js fractal_counts.js preview_controls.js
    entry_choice.js palette_link.js shared_link.js palette_files.js palette_limits.js
    palette_worker.js unsaved.js earlier_folder.js library.js library_order.js collection_store.js
    map_names.js map_file_bytes.js palette_library_file.js start_offer.js
    main.js folder_list.js)
list(APPEND page_files install.js)

# The page's flags. The program waits without unwinding its stack (its waits are coroutines that
# return to the browser), keeps its files in its own memory (the page's folder), and is a module
# that page.js instantiates: wasm.js calls it, through the runtime's methods named here.
set(KROMBIX_WEB_LINK_OPTIONS
    -fwasm-exceptions
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sFILESYSTEM=0
    -sMODULARIZE
    -sEXPORT_ES6
    -sEXPORT_NAME=krombixProgram
    -sEXPORTED_RUNTIME_METHODS=HEAPU8,stringToUTF8,UTF8ToString,lengthBytesUTF8,abort,addRunDependency,removeRunDependency
    # The page's own entries are marked where they are defined (page_boundary.cpp).
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free)

# The browser's side of the machine, which only emscripten builds.
krombix_layer(krombix_web_browser platform/web/browser)
target_link_libraries(krombix_web_browser PUBLIC krombix_web_logic)
add_library(krombix_web_entry OBJECT web/main.cpp)
target_link_libraries(krombix_web_entry PUBLIC krombix_web krombix_web_browser
                      PRIVATE krombix_warnings)

add_executable(krombix $<TARGET_OBJECTS:krombix_web_entry>)
target_link_libraries(krombix PRIVATE krombix_web_entry)
set_target_properties(krombix PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KROMBIX_SITE_DIR})
target_link_options(krombix PRIVATE ${KROMBIX_WEB_LINK_OPTIONS})

# The palette formats are a module of their own, which the page's conversion worker
# (palette_worker.js) fetches when a palette file is first converted: the first frame does not
# wait for them. It reads bytes from memory, so it needs no file system.
add_executable(krombix_formats_module web/formats_main.cpp)
target_link_libraries(krombix_formats_module PRIVATE krombix_formats krombix_warnings)
set_target_properties(krombix_formats_module PROPERTIES OUTPUT_NAME krombix_formats SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${KROMBIX_SITE_DIR})
target_link_options(krombix_formats_module PRIVATE
    -fwasm-exceptions
    -sENVIRONMENT=worker
    -sALLOW_MEMORY_GROWTH=1
    -sMODULARIZE
    -sEXPORT_ES6
    -sEXPORT_NAME=krombixFormats
    -sFILESYSTEM=0
    --no-entry
    -sEXPORTED_FUNCTIONS=_malloc,_free,_krombix_read_palettes,_krombix_palette_message,_krombix_palette_name,_krombix_palette_notes,_krombix_write_palette,_krombix_written_bytes,_krombix_written_notes,_krombix_picture_start,_krombix_picture_rows,_krombix_picture_finish)

foreach(file ${page_files})
    add_custom_command(
        OUTPUT ${KROMBIX_SITE_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${KROMBIX_SITE_DIR}/${file}
        DEPENDS ${page_dir}/${file})
    list(APPEND site_files ${KROMBIX_SITE_DIR}/${file})
endforeach()

# The licence travels with the site, which the page's head names.
add_custom_command(
    OUTPUT ${KROMBIX_SITE_DIR}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${KROMBIX_SITE_DIR}/LICENSE.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
list(APPEND site_files ${KROMBIX_SITE_DIR}/LICENSE.txt)

# The window's icon at the sizes a tab and an installed app show, drawn by the icon writer built
# for this machine with its own compiler: so it deflates with Debian's zlib, which the
# WebAssembly build would have to download as emscripten's port.
include(${PROJECT_SOURCE_DIR}/cmake/HostTool.cmake)
set(sdl_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl)
set(icon_tool ${PROJECT_BINARY_DIR}/host/write_icon_png)
krombix_host_tool(${icon_tool} "icon writer"
                  ${sdl_dir}/icon/write_icon_png.cpp ${sdl_dir}/window_icon.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/services/png_image.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/services/deflate/zlib_stream.cpp)
foreach(size 32 192 512)
    set(icon ${KROMBIX_SITE_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${icon_tool} ${size} ${icon}
                       DEPENDS ${icon_tool})
    list(APPEND site_files ${icon})
endforeach()
# The installed app's icon where the system crops it to its own shape: the picture inside the
# middle circle, the plate out to the edges.
set(icon ${KROMBIX_SITE_DIR}/icon-maskable-512.png)
add_custom_command(OUTPUT ${icon}
                   COMMAND ${icon_tool} 512 ${icon} maskable
                   DEPENDS ${icon_tool})
list(APPEND site_files ${icon})

include(${CMAKE_CURRENT_SOURCE_DIR}/platform/web/palette_library.cmake)

# The service worker keeps every file of the site in a cache named by their contents, so it is
# written once all of them are. It lists the files this build writes, not what the folder holds:
# a file renamed or gone stays out.
set(worker ${KROMBIX_SITE_DIR}/service_worker.js)
set(site_names krombix.js krombix.wasm krombix_formats.js krombix_formats.wasm)
foreach(file ${site_files})
    get_filename_component(name ${file} NAME)
    list(APPEND site_names ${name})
endforeach()
list(JOIN site_names "\n" site_names)
list(JOIN KROMBIX_KEPT_WHEN_FETCHED "," kept_when_fetched)
set(site_list ${PROJECT_BINARY_DIR}/site_files.txt)
file(CONFIGURE OUTPUT ${site_list} CONTENT "${site_names}\n" @ONLY)
add_custom_command(
    OUTPUT ${worker}
    COMMAND ${CMAKE_COMMAND} -DSITE=${KROMBIX_SITE_DIR} -DSITE_LIST=${site_list}
            -DLATE_FILES=${kept_when_fetched}
            -DTEMPLATE=${page_dir}/service_worker.js
            -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site_worker.cmake
    DEPENDS ${site_files} ${site_list} krombix krombix_formats_module ${KROMBIX_LIBRARY_FILE}
            ${KROMBIX_SITE_COPYRIGHT}
            ${page_dir}/service_worker.js ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site_worker.cmake)

# A compressed copy beside each file but the icons (their PNGs are deflated), for static hosts
# that serve .gz or .br when the browser takes them. gzip is everywhere; brotli comes with
# scripts/setup's web packages. The service worker caches the plain files only.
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
foreach(file krombix_formats.js krombix_formats.wasm)
    krombix_compressed_copies(${KROMBIX_SITE_DIR}/${file} krombix_formats_module)
endforeach()
krombix_compressed_copies(${worker} ${worker})
krombix_compressed_copies(${KROMBIX_LIBRARY_FILE} ${KROMBIX_LIBRARY_FILE})
add_custom_target(krombix_page ALL DEPENDS ${site_files} ${worker} ${compressed_files}
                  ${KROMBIX_LIBRARY_FILE} ${KROMBIX_SITE_COPYRIGHT})

# The floor that the benchmarks measure the page against.
if(KROMBIX_BUILD_BENCH)
    include(${PROJECT_SOURCE_DIR}/bench/web_floor.cmake)
endif()
