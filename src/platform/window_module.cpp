#include "platform/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace krombix {

namespace {

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/'));
}

std::vector<std::string> moduleCandidates() {
    const std::string folder = programFolder();
    return {folder + "/" + kWindowModuleName,
            folder + "/" + KROMBIX_WINDOW_MODULE_FROM_PROGRAM + "/" + kWindowModuleName};
}

}  // namespace

std::unique_ptr<Machine> openWindowMachine() {
    for (const std::string& candidate : moduleCandidates()) {
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) continue;
        auto open = reinterpret_cast<decltype(&krombixOpenWindowMachine)>(
            ::dlsym(module, "krombixOpenWindowMachine"));
        if (open == nullptr) continue;
        return std::unique_ptr<Machine>(open());
    }
    return nullptr;
}

}  // namespace krombix
