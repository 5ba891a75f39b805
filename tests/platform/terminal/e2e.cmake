# The editor run in a real terminal (a tmux pane): frame, colours, keys, the small-terminal
# message, resizing, 256 colours, and the terminal handed back after Esc, signals, a stop and
# Ctrl+C; typed names that code page 437 cannot hold, files that never end, no library
# chatter left on the terminal, and saves that a signal meets during their tones.
# Skipped (exit status 77) where tmux is missing.
if(TARGET krombix)
    foreach(case frame small_terminal resize indexed_colours suspend sigterm sighup sigsegv
                 break typed_names endless_files library_chatter
                 save_sigterm save_sighup save_sigint save_sigquit save_in_place_sigterm)
        add_test(NAME terminal_e2e_${case}
                 COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_tmux.sh $<TARGET_FILE:krombix> ${case})
        # Timed keys and signals: run alone, so a loaded machine cannot make them flaky.
        set_tests_properties(terminal_e2e_${case} PROPERTIES
                             SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS e2e RUN_SERIAL TRUE)
    endforeach()
    # Trying the window loads system libraries (D-Bus) that leak; see the window's tests.
    set_tests_properties(terminal_e2e_library_chatter PROPERTIES
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
