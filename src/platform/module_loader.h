// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// The entry point `symbol` of the module file `name`, looked for beside the program and in the
// library folder of its install; null when neither loads or has it. A loaded module stays
// loaded for the rest of the run.
void* loadModuleEntry(const char* name, const char* symbol);

}  // namespace krombix
