# SPDX-License-Identifier: GPL-2.0-or-later
# The fuzz targets and the libraries each one takes apart; shared by the libFuzzer build and the
# corpus replay of the ordinary test suite.
set(KROMBIX_FUZZ_TARGETS map_line number key_decoder line_editor terminfo_entry palette_text
    picture)
set(KROMBIX_FUZZ_LIBRARIES_map_line krombix_services)
set(KROMBIX_FUZZ_LIBRARIES_number krombix_console krombix_services)
set(KROMBIX_FUZZ_LIBRARIES_key_decoder krombix_terminal)
set(KROMBIX_FUZZ_LIBRARIES_line_editor krombix_console krombix_headless)
set(KROMBIX_FUZZ_LIBRARIES_terminfo_entry krombix_terminal)
set(KROMBIX_FUZZ_LIBRARIES_palette_text krombix_formats)
set(KROMBIX_FUZZ_LIBRARIES_picture krombix_convert)
set(KROMBIX_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
