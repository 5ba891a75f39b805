// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "services/file_system.h"

namespace krombix {

// The page's working folder, which the page (folder.js) keeps in the browser's storage: the
// program's files, with every change kept there before it counts as done. `onKept` runs after
// each save that the storage has kept.
std::shared_ptr<FileSystem> openPageFolder(std::function<void()> onKept);

}  // namespace krombix
