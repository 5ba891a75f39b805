// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "platform/web/memory_file_system.h"
#include "services/file_system.h"

namespace krombix {

// The page's working folder, which the page (folder.js) keeps in the browser's storage: the
// program's files, with every change kept there before it counts as done. `onKept` runs after
// each save that the storage has kept.
std::shared_ptr<FileSystem> openPageFolder(std::function<void()> onKept);

// The folder's files in the program's memory, which the page hands in and reads.
MemoryFileSystem& pageFolderFiles();
// The store's answer to change `change` of the open folder (0 kept, 1 no room, 2 unavailable).
void answerPageFolder(int change, int outcome);

}  // namespace krombix
