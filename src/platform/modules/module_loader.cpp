// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace krombix {

namespace {

// The folder of the running program; nothing where it cannot be told (no /proc, a path longer
// than PATH_MAX), never the current folder, which others may have filled.
std::optional<std::string> programFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // A link that fills the buffer may have been cut short.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path || path[0] != '/') {
        return std::nullopt;
    }
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/'));
}

std::vector<std::string> moduleCandidates(const char* name) {
    std::vector<std::string> candidates;
    if (const auto folder = programFolder()) {
        candidates.push_back(*folder + "/" + name);
        candidates.push_back(*folder + "/" + KROMBIX_MODULES_FROM_PROGRAM + "/" + name);
    }
    candidates.push_back(std::string(KROMBIX_INSTALLED_MODULES) + "/" + name);
    return candidates;
}

// Code that only its owner, root or the user may have written.
bool mayBeLoaded(const struct stat& file) {
    return S_ISREG(file.st_mode) && (file.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           (file.st_uid == 0 || file.st_uid == ::geteuid());
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The module is loaded through the descriptor that was checked where /proc shows it, so that no
// file put in its place meanwhile is loaded instead. The descriptor stays open for the rest of
// the run: the loader knows a module by its name, which must not be reused for another.
void* openCheckedModule(const std::string& path, std::string& whyNotLoaded) {
    // Non-blocking, so that a FIFO in its place cannot hold the program.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat file {};
    if (::fstat(descriptor, &file) != 0 || !mayBeLoaded(file)) {
        ::close(descriptor);
        return nullptr;
    }
    const std::string throughDescriptor = "/proc/self/fd/" + std::to_string(descriptor);
    struct stat shown {};
    const bool procShowsIt =
        ::stat(throughDescriptor.c_str(), &shown) == 0 && sameFile(shown, file);
    void* module =
        ::dlopen(procShowsIt ? throughDescriptor.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        whyNotLoaded = reason != nullptr ? reason : path + ": cannot be loaded";
        ::close(descriptor);
    }
    return module;
}

}  // namespace

ModuleEntry loadModuleEntry(const char* name, const char* symbol) {
    ModuleEntry found;
    for (const std::string& candidate : moduleCandidates(name)) {
        void* module = openCheckedModule(candidate, found.whyNotLoaded);
        if (module == nullptr) continue;
        if ((found.entry = ::dlsym(module, symbol)) != nullptr) {
            found.whyNotLoaded.clear();
            return found;
        }
    }
    return found;
}

}  // namespace krombix
