// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace krombix {

enum class StandardStream { output, error };

// UTF-8 text to standard output or error: a console is given it as UTF-16, whatever its code
// page, so that every name shows as it is; a file or a pipe gets the bytes as they are.
// Gives 0, or the Windows error of the write that failed.
unsigned long writeStandard(StandardStream stream, std::string_view text);

// A program's answer instead of a run, as on Linux: its standard output, then its standard
// error. Gives the status to end with: `status`, or 1, after the line
// "<program>: standard output: <failure text>" on standard error, when standard output could
// not take the answer and `status` said success.
int answer(std::string_view program, std::string_view output, std::string_view errors, int status);

}  // namespace krombix
