// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// The entry point `symbol` of the module file `name`, looked for beside the program, in the
// library folder of its install as seen from the program, and in the install's library folder
// the program was built for; never in a relative folder. A file that is not a regular file,
// that others than its owner may write, or whose owner is neither root nor the user, is not
// loaded. Null when none loads or has it. A loaded module stays loaded for the rest of the run.
void* loadModuleEntry(const char* name, const char* symbol);

}  // namespace krombix
