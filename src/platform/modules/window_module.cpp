// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/modules/window_module.h"

#include "platform/modules/module_loader.h"

namespace krombix {

WindowOpening openWindowMachine() {
    const ModuleEntry module = loadModuleEntry(kWindowModuleName, "krombixOpenWindowMachine");
    auto open = reinterpret_cast<decltype(&krombixOpenWindowMachine)>(module.entry);
    if (open == nullptr) return {nullptr, module.whyNotLoaded};
    return {std::unique_ptr<Machine>(open()), {}};
}

}  // namespace krombix
