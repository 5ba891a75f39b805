// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace krombix {

// The path that the system is given for a typed code page 437 file name.
// Raises 52 for an empty name and 64 for one that no file can have.
std::string toSystemPath(std::string_view name);

struct PathParts {
    std::string folder;  // "." for a bare name, "/" for a name in the root
    std::string base;    // empty when the path ends with a slash
};
PathParts splitPath(const std::string& path);

// `relative` taken from `folder`, as the system takes the text of a symbolic link found there.
std::string joinPath(const std::string& folder, const std::string& relative);

}  // namespace krombix
