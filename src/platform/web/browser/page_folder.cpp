// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser/page_folder.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/web/browser/page_boundary.h"
#include "platform/web/folder_file_system.h"
#include "platform/web/folder_names.h"
#include "platform/web/memory_file_system.h"

namespace krombix {

namespace {

// The folder's one path: the program's names are taken from it.
constexpr const char* kFolder = "/krombix";

// The page's answers, in the order folder.js gives them.
FolderStore::Outcome outcomeOf(int answer) {
    switch (answer) {
        case 0:
            return FolderStore::Outcome::kept;
        case 1:
            return FolderStore::Outcome::noRoom;
        default:
            return FolderStore::Outcome::unavailable;
    }
}

// The page's side of the folder (folder.js): each change answers later, once the browser's
// storage has committed it or given up.
class PageStore final : public FolderStore {
public:
    Answer keep(int change, const std::string& name, std::string_view bytes) override {
        page::folderKeep(change, name, bytes);
        return std::nullopt;
    }
    Answer forget(int change, const std::string& name) override {
        page::folderForget(change, name);
        return std::nullopt;
    }
    bool refresh(int change, const std::string& name) override {
        page::folderRefresh(change, name);
        return false;
    }
    void writesUnderWay(bool underWay) override { page::folderWriting(underWay); }
};

struct PageFolder {
    PageStore store;
    FolderFileSystem folder;
    explicit PageFolder(std::function<void()> onKept)
        : folder(kFolder, pageFolderFiles(), store, std::move(onKept)) {}
};

PageFolder* theFolder = nullptr;

}  // namespace

// Built at its first use, which may come before the program's own start: the page hands in the
// folder's files as soon as the WebAssembly is there.
MemoryFileSystem& pageFolderFiles() {
    static MemoryFileSystem files(kFolder);
    return files;
}

void answerPageFolder(int change, int outcome) {
    if (theFolder != nullptr) theFolder->folder.answered(change, outcomeOf(outcome));
}

std::shared_ptr<FileSystem> openPageFolder(std::function<void()> onKept) {
    auto opened =
        std::shared_ptr<PageFolder>(new PageFolder(std::move(onKept)), [](PageFolder* folder) {
            if (theFolder == folder) theFolder = nullptr;
            delete folder;
        });
    theFolder = opened.get();
    return std::shared_ptr<FileSystem>(opened, &opened->folder);
}

}  // namespace krombix
