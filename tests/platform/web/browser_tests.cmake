# SPDX-License-Identifier: GPL-2.0-or-later
# The web page in headless Chromium, driven by puppeteer-core (npm ci in this folder): its canvas
# against the headless frames, its files, tones and idle. Label web; each script skips (77) where
# node, Chromium or the site is missing, and fails instead under CI.
set(KROMBIX_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web/site" CACHE PATH
    "The site folder of the web preset's build, which the browser tests serve")

# The web preset's site is built before any test serves it, so that no test passes against a
# site older than its sources. A site given by hand is served as it is.
if(KROMBIX_WEB_SITE STREQUAL "${PROJECT_SOURCE_DIR}/build/web/site")
    add_test(NAME web_site_built
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/build_site.sh ${PROJECT_SOURCE_DIR})
    set_tests_properties(web_site_built PROPERTIES FIXTURES_SETUP web_site TIMEOUT 1800
                         LABELS web)
endif()

foreach(script screen files folder kept page touch offline palette load_buttons layout
               palette_tools library big_folder
               boundary wasm)
    add_test(NAME web_${script}
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_node.sh
                     ${CMAKE_CURRENT_LIST_DIR}/${script}.test.js)
    # The folder's script alone takes 85 s on two busy cores, and longer beside other tests.
    set_tests_properties(web_${script} PROPERTIES
        ENVIRONMENT "CMAKE=${CMAKE_COMMAND};KROMBIX_WEB_SITE=${KROMBIX_WEB_SITE};KROMBIX_FRAME_TOOL=$<TARGET_FILE:headless_frame_tool>;KROMBIX_MAPS=${KROMBIX_SHARED_MAPS};KROMBIX_CONVERT=$<TARGET_FILE:krombix_convert_program>"
        SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS web FIXTURES_REQUIRED web_site)
endforeach()

# A first visit's whole download: the page's files at 725,294 bytes when the icons were first
# deflated; 756,681 once the palette view gained its swatch choice, preview moves and links,
# 754,370 with the library's modules alone (its palettes come only when it is opened); with room
# for the page to grow a little.
add_test(NAME web_first_visit_budget
         COMMAND ${CMAKE_COMMAND} -DSITE=${KROMBIX_WEB_SITE} -DBUDGET=830000
                 -P ${CMAKE_CURRENT_LIST_DIR}/site_budget_test.cmake)
set_tests_properties(web_first_visit_budget PROPERTIES LABELS web FIXTURES_REQUIRED web_site)

# The palette library: 348,994 bytes as brotli when it was first written, against 500 KB.
add_test(NAME web_library_budget
         COMMAND ${CMAKE_COMMAND} -DSITE=${KROMBIX_WEB_SITE} -DBUDGET=500000
                 -P ${CMAKE_CURRENT_LIST_DIR}/library_budget_test.cmake)
set_tests_properties(web_library_budget PROPERTIES LABELS web FIXTURES_REQUIRED web_site)
