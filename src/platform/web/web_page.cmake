# SPDX-License-Identifier: GPL-2.0-or-later
# The editor as a web page: krombix.js and krombix.wasm beside the page's own files, in one
# folder that any static file server can serve.
set(KROMBIX_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(page_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page)
set(page_files index.html page.css page.js start_check.js screen.js keys.js layout.js pad.js reader.js
    load_buttons.js offline.js speaker.js folder.js folder_store.js leaving.js manifest.webmanifest
    palette_view.js fractal_preview.js fractal_counts.js palette_files.js)

add_executable(krombix web_main.cpp platform/web/web_machine.cpp platform/web/page_folder.cpp
               web_palette_view.cpp web_formats.cpp)
target_link_libraries(krombix PRIVATE krombix_editor krombix_web_logic krombix_formats
                      krombix_palette_view krombix_warnings)
set_target_properties(krombix PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KROMBIX_SITE_DIR})
target_link_options(krombix PRIVATE
    -fexceptions
    -sASYNCIFY
    # Room for the locals of every frame that a wait unwinds: line entry inside a load is deep.
    -sASYNCIFY_STACK_SIZE=65536
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_krombix_key_down,_krombix_key_texts,_krombix_load_file,_krombix_has_unsaved_edits,_krombix_loadable_name,_krombix_palette_view,_krombix_read_palettes,_krombix_palette_message,_krombix_palette_name,_krombix_palette_notes,_krombix_write_palette,_krombix_written_bytes
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency,stringToUTF8)

foreach(file ${page_files})
    add_custom_command(
        OUTPUT ${KROMBIX_SITE_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${KROMBIX_SITE_DIR}/${file}
        DEPENDS ${page_dir}/${file})
    list(APPEND site_files ${KROMBIX_SITE_DIR}/${file})
endforeach()

# The window's icon at the sizes a tab and an installed app show, drawn by the icon writer run
# under node.
set(sdl_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl)
add_executable(krombix_web_icon ${sdl_dir}/icon/write_icon_png.cpp ${sdl_dir}/window_icon.cpp)
target_include_directories(krombix_web_icon PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(krombix_web_icon PRIVATE krombix_services krombix_warnings)
target_link_options(krombix_web_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    # node has a fetch of its own, which cannot read a file: compile at once.
                    -sWASM_ASYNC_COMPILATION=0)
foreach(size 32 192 512)
    set(icon ${KROMBIX_SITE_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:krombix_web_icon> ${size} ${icon}
                       DEPENDS krombix_web_icon)
    list(APPEND site_files ${icon})
endforeach()

# The service worker keeps every file of the site in a cache named by their contents, so it is
# written once all of them are.
set(worker ${KROMBIX_SITE_DIR}/service_worker.js)
add_custom_command(
    OUTPUT ${worker}
    COMMAND ${CMAKE_COMMAND} -DSITE=${KROMBIX_SITE_DIR} -DTEMPLATE=${page_dir}/service_worker.js
            -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site_worker.cmake
    DEPENDS ${site_files} krombix ${page_dir}/service_worker.js
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site_worker.cmake)
add_custom_target(krombix_page ALL DEPENDS ${site_files} ${worker})
