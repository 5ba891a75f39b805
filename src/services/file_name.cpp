// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/file_name.h"

#include <climits>

#include "services/cp437.h"
#include "services/failure.h"

namespace krombix {

namespace {

// Turns typed names into system paths, and splits and joins paths by their text alone, without
// asking the disk about them.
bool isForbiddenCharacter(unsigned char code) {
    return code < 32 || code == '*' || code == '?';
}

// Lengths are in bytes. PATH_MAX counts the closing NUL, so a path of exactly that size is
// refused; NAME_MAX does not, so a part of exactly that size passes.
bool isTooLongForTheSystem(const std::string& path) {
    if (path.size() >= PATH_MAX) return true;
    std::size_t partLength = 0;
    for (char ch : path) {
        partLength = ch == '/' ? 0 : partLength + 1;
        if (partLength > NAME_MAX) return true;
    }
    return false;
}

}  // namespace

std::string toSystemPath(std::string_view name) {
    if (name.empty()) raiseFailure(error::kBadFileNameOrNumber);
    for (char ch : name) {
        if (isForbiddenCharacter(static_cast<unsigned char>(ch))) raiseFailure(error::kBadFileName);
    }
    // Measured only after the conversion, since one typed byte can become several in UTF-8.
    std::string path = cp437ToUtf8(name);
    if (isTooLongForTheSystem(path)) raiseFailure(error::kBadFileName);
    return path;
}

PathParts splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "notes" gives "." and "notes", "/notes" gives "/" and "notes", "a/b/" gives "a/b" and "".
    if (slash == std::string::npos) return {".", path};
    if (slash == 0) return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string joinPath(const std::string& folder, const std::string& relative) {
    if (!relative.empty() && relative.front() == '/') return relative;
    if (folder == "/") return "/" + relative;
    return folder + "/" + relative;
}

}  // namespace krombix
