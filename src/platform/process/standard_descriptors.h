// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// Opens /dev/null as each of standard input, output and error that the program was started
// without, so that no descriptor a library opens later (the display's socket) takes one of
// their numbers and receives what is meant for them. Called first thing.
void makeStandardDescriptorsExist();

}  // namespace krombix
