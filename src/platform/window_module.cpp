// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window_module.h"

#include "platform/module_loader.h"

namespace krombix {

std::unique_ptr<Machine> openWindowMachine() {
    auto open = reinterpret_cast<decltype(&krombixOpenWindowMachine)>(
        loadModuleEntry(kWindowModuleName, "krombixOpenWindowMachine"));
    if (open == nullptr) return nullptr;
    return std::unique_ptr<Machine>(open());
}

}  // namespace krombix
