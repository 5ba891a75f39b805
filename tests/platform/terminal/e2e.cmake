# SPDX-License-Identifier: GPL-2.0-or-later
# The editor run in a real terminal (a tmux pane): frame, colours, keys, the small-terminal
# message, resizing, 256 colours and 24-bit colour without COLORTERM, and the terminal handed
# back after Esc, signals, a stop (caught or not) and Ctrl+C; typed names that code page 437
# cannot hold, files that never end, no library chatter left on the terminal, saves that a
# signal meets during their tones, a file-size limit below a palette's size, too few
# descriptors, and standard output closed.
# Skipped (exit status 77) where tmux is missing.
if(TARGET krombix)
    foreach(case frame small_terminal resize indexed_colours direct_term terminfo_rgb suspend
                 sigterm sighup sigsegv break typed_names endless_files library_chatter
                 save_sigterm save_sighup save_sigint save_sigquit save_in_place_sigterm
                 file_size_limit stop_and_fg few_descriptors closed_stdout)
        add_test(NAME terminal_e2e_${case}
                 COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_tmux.sh $<TARGET_FILE:krombix> ${case})
        # Timed keys and signals: run alone, so a loaded machine cannot make them flaky.
        set_tests_properties(terminal_e2e_${case} PROPERTIES
                             SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS e2e RUN_SERIAL TRUE)
    endforeach()
    # Trying the window loads system libraries (D-Bus) that leak; see the window's tests.
    set_tests_properties(terminal_e2e_library_chatter PROPERTIES
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    # Tones on SDL's disk audio driver, searched by the window tests' analysis tool.
    if(KROMBIX_WITH_SDL)
        foreach(case tones tones_over_ssh)
            add_test(NAME terminal_e2e_${case}
                     COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_tmux.sh $<TARGET_FILE:krombix>
                             ${case} $<TARGET_FILE:sdl_tone_analysis_tool>)
            set_tests_properties(terminal_e2e_${case} PROPERTIES
                                 SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS e2e RUN_SERIAL TRUE)
        endforeach()
    endif()
endif()

# The editor on a pseudo-terminal that answers the colour query in each way terminals do.
if(TARGET krombix)
    add_executable(terminal_colour_answers_e2e ${CMAKE_CURRENT_LIST_DIR}/colour_answers_e2e.cpp
                                               ${CMAKE_CURRENT_LIST_DIR}/pty_editor.cpp)
    target_link_libraries(terminal_colour_answers_e2e PRIVATE GTest::gtest GTest::gtest_main
                          krombix_warnings util)
    target_compile_definitions(terminal_colour_answers_e2e PRIVATE
                               KROMBIX_BINARY="$<TARGET_FILE:krombix>")
    gtest_discover_tests(terminal_colour_answers_e2e DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 60)
endif()
