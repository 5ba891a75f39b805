# SPDX-License-Identifier: GPL-2.0-or-later
# End-to-end tests of the window back-end: the editor in a private X server, driven by xdotool.
if(NOT KROMBIX_WITH_SDL)
    return()
endif()

set(sdl_e2e_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(sdl_frame_compare_tool ${sdl_e2e_dir}/frame_compare_tool.cpp)
target_link_libraries(sdl_frame_compare_tool PRIVATE krombix_warnings)
add_executable(sdl_tone_analysis_tool ${sdl_e2e_dir}/tone_analysis_tool.cpp)
target_link_libraries(sdl_tone_analysis_tool PRIVATE krombix_warnings)

add_test(NAME sdl_window_shows_the_headless_frame
         COMMAND sh ${sdl_e2e_dir}/window_frame_e2e.sh $<TARGET_FILE:krombix>
                 $<TARGET_FILE:headless_frame_tool> $<TARGET_FILE:sdl_frame_compare_tool>)
add_test(NAME sdl_save_plays_the_success_tones
         COMMAND sh ${sdl_e2e_dir}/success_tones_e2e.sh $<TARGET_FILE:krombix>
                 $<TARGET_FILE:sdl_tone_analysis_tool>)
# The same with an audio device open all the while: its callback runs on SDL's audio thread.
add_test(NAME sdl_window_with_an_audio_device_ends_cleanly
         COMMAND sh ${sdl_e2e_dir}/window_frame_e2e.sh $<TARGET_FILE:krombix>
                 $<TARGET_FILE:headless_frame_tool> $<TARGET_FILE:sdl_frame_compare_tool>)
add_test(NAME sdl_window_keeps_library_chatter_off_standard_error
         COMMAND sh ${sdl_e2e_dir}/library_chatter_e2e.sh $<TARGET_FILE:krombix>)
# A save met during its tones by the end of the X server, or by SIGTERM, still lands whole.
foreach(how display sigterm)
    add_test(NAME sdl_save_survives_${how}_during_its_tones
             COMMAND sh ${sdl_e2e_dir}/save_interrupted_e2e.sh $<TARGET_FILE:krombix> ${how})
endforeach()
add_test(NAME sdl_window_opens_at_the_largest_scale_that_fits
         COMMAND sh ${sdl_e2e_dir}/window_size_e2e.sh $<TARGET_FILE:krombix>)
add_test(NAME sdl_window_leaves_room_for_the_window_managers_frame
         COMMAND sh ${sdl_e2e_dir}/window_frame_fit_e2e.sh $<TARGET_FILE:krombix>)
add_test(NAME sdl_window_opens_on_wayland_where_it_is_set
         COMMAND sh ${sdl_e2e_dir}/wayland_window_e2e.sh $<TARGET_FILE:krombix>
                 $<TARGET_FILE:headless_frame_tool> $<TARGET_FILE:sdl_frame_compare_tool>)
# Started with standard output closed, the window keeps the X connection off descriptor 1.
add_test(NAME sdl_window_with_standard_output_closed_ends_on_ctrl_c
         COMMAND sh ${sdl_e2e_dir}/closed_stdout_e2e.sh $<TARGET_FILE:krombix>)
set(sdl_e2e_tests
    sdl_window_shows_the_headless_frame sdl_save_plays_the_success_tones
    sdl_window_keeps_library_chatter_off_standard_error
    sdl_save_survives_display_during_its_tones sdl_save_survives_sigterm_during_its_tones
    sdl_window_opens_at_the_largest_scale_that_fits
    sdl_window_leaves_room_for_the_window_managers_frame
    sdl_window_opens_on_wayland_where_it_is_set
    sdl_window_with_standard_output_closed_ends_on_ctrl_c)
# The window's system libraries (D-Bus, the X and audio drivers) leak, and are unloaded before
# the leak check can name them; the editor's own code is leak-checked by every other test.
set_tests_properties(${sdl_e2e_tests} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
set_tests_properties(sdl_window_with_an_audio_device_ends_cleanly PROPERTIES
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
set_tests_properties(${sdl_e2e_tests} sdl_window_with_an_audio_device_ends_cleanly
                     PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS e2e RUN_SERIAL TRUE)
