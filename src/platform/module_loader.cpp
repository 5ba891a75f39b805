// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace krombix {

namespace {

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/'));
}

}  // namespace

void* loadModuleEntry(const char* name, const char* symbol) {
    const std::string folder = programFolder();
    for (const std::string& candidate :
         {folder + "/" + name, folder + "/" + KROMBIX_MODULES_FROM_PROGRAM + "/" + name}) {
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) continue;
        if (void* entry = ::dlsym(module, symbol)) return entry;
    }
    return nullptr;
}

}  // namespace krombix
