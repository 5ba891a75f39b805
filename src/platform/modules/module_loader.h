// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace krombix {

// What looking for a module's entry found: the entry, or null with why a module file that was
// allowed could not be loaded (the dynamic loader's words, such as a library it needs that is
// not installed); the reason is empty where no such file was found.
struct ModuleEntry {
    void* entry = nullptr;
    std::string whyNotLoaded;
};

// The entry point `symbol` of the module file `name`, looked for beside the program, in the
// library folder of its install as seen from the program, and in the install's library folder
// the program was built for; never in a relative folder. A file that is not a regular file,
// that others than its owner may write, or whose owner is neither root nor the user, is not
// loaded. A loaded module stays loaded for the rest of the run.
ModuleEntry loadModuleEntry(const char* name, const char* symbol);

}  // namespace krombix
