# SPDX-License-Identifier: GPL-2.0-or-later
# The web page in headless Chromium, driven by puppeteer-core (npm ci in this folder): its canvas
# against the headless frames, its files, tones and idle. Label web; each script skips (77) where
# node, Chromium or the site is missing, and fails instead under CI.
set(KROMBIX_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web/site" CACHE PATH
    "The site folder of the web preset's build, which the browser tests serve")

foreach(script screen files folder page touch offline palette load_buttons)
    add_test(NAME web_${script}
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_node.sh
                     ${CMAKE_CURRENT_LIST_DIR}/${script}.test.js)
    # The folder's script alone takes 85 s on two busy cores, and longer beside other tests.
    set_tests_properties(web_${script} PROPERTIES
        ENVIRONMENT "CMAKE=${CMAKE_COMMAND};KROMBIX_WEB_SITE=${KROMBIX_WEB_SITE};KROMBIX_FRAME_TOOL=$<TARGET_FILE:headless_frame_tool>;KROMBIX_MAPS=${KROMBIX_SHARED_MAPS};KROMBIX_CONVERT=$<TARGET_FILE:krombix_convert_program>"
        SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS web)
endforeach()
