# SPDX-License-Identifier: GPL-2.0-or-later
# The editor as a web page: krombix.js and krombix.wasm beside the page's own files, in one
# folder that any static file server can serve.
set(KROMBIX_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(page_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page)
set(page_files index.html page.js speaker.js folder.js folder_store.js leaving.js palette_view.js
    fractal_preview.js fractal_counts.js palette_files.js)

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
    -sEXPORTED_FUNCTIONS=_main,_krombix_key_down,_krombix_has_unsaved_edits,_krombix_loadable_name,_krombix_palette_view,_krombix_read_palettes,_krombix_palette_message,_krombix_palette_name,_krombix_palette_notes,_krombix_write_palette,_krombix_written_bytes,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency)

foreach(file ${page_files})
    add_custom_command(
        OUTPUT ${KROMBIX_SITE_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${KROMBIX_SITE_DIR}/${file}
        DEPENDS ${page_dir}/${file})
    list(APPEND site_files ${KROMBIX_SITE_DIR}/${file})
endforeach()
add_custom_target(krombix_page ALL DEPENDS ${site_files})
