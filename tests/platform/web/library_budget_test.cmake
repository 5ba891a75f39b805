# SPDX-License-Identifier: GPL-2.0-or-later
# The palette library the page fetches when its panel is first opened stays within its budget
# as brotli sends it.
#   cmake -DSITE=folder -DBUDGET=bytes -P this
set(library ${SITE}/palette_library.bin.br)
if(NOT EXISTS ${library})
    message(FATAL_ERROR "no ${library}: build the web preset (brotli comes with scripts/setup web)")
endif()
file(SIZE ${library} size)
message(STATUS "the palette library is ${size} bytes as brotli (budget ${BUDGET})")
if(size GREATER BUDGET)
    message(FATAL_ERROR "${size} bytes, over the budget of ${BUDGET}")
endif()
