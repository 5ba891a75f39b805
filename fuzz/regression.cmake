# SPDX-License-Identifier: GPL-2.0-or-later
# Every fuzz target as an ordinary test: its seed corpus replayed once, without libFuzzer.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

foreach(target ${KROMBIX_FUZZ_TARGETS})
    add_executable(${target}_corpus_replay ${KROMBIX_FUZZ_DIR}/${target}_fuzz.cpp
                   ${KROMBIX_FUZZ_DIR}/replay_main.cpp)
    target_link_libraries(${target}_corpus_replay PRIVATE ${KROMBIX_FUZZ_LIBRARIES_${target}}
                          krombix_warnings)
    add_test(NAME FuzzCorpus.${target}
             COMMAND ${target}_corpus_replay ${KROMBIX_FUZZ_DIR}/corpus/${target})
endforeach()
