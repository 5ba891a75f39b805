# SPDX-License-Identifier: GPL-2.0-or-later
# The manual page and the Debian package, as a user's system sees them.
add_test(NAME ManPage.MandocFindsNothingToWarnAbout
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/man_page_lint.sh ${PROJECT_SOURCE_DIR}/docs/krombix.1
                 ${PROJECT_SOURCE_DIR}/docs/krombix-convert.1)
add_test(NAME Package.HoldsTheDesktopFilesAndLintianFindsNoError
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package_check.sh ${PROJECT_BINARY_DIR})
if(KROMBIX_WITH_SDL)
    add_test(NAME Package.RunsFromItsDesktopEntry
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package_runs_e2e.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(Package.RunsFromItsDesktopEntry PROPERTIES
                         SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS "package;e2e" RUN_SERIAL TRUE
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
set_tests_properties(ManPage.MandocFindsNothingToWarnAbout
                     Package.HoldsTheDesktopFilesAndLintianFindsNoError
                     PROPERTIES SKIP_RETURN_CODE 77 LABELS package)
set_tests_properties(Package.HoldsTheDesktopFilesAndLintianFindsNoError PROPERTIES TIMEOUT 300)
