// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace krombix {

// Writes all of `bytes` to standard output at once, with no buffer that could fail unseen at the
// exit. Gives 0, or the system error of the write that failed (a full disk, a closed pipe's
// EPIPE where SIGPIPE is ignored).
int writeToStandardOutput(std::string_view bytes) noexcept;

// The line that a program ends with on standard error when its standard output failed:
// "<program>: standard output: <failure text>".
std::string standardOutputFailureReport(std::string_view program, int systemError);

// A program's answer instead of a run: its standard output, then its standard error. Gives the
// status to end with: `status`, or 1, after the report on standard error, when standard output
// could not take the answer and `status` said success.
int answer(std::string_view program, std::string_view output, std::string_view errors, int status);

}  // namespace krombix
