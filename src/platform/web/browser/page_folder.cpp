// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser/page_folder.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/web/folder_file_system.h"
#include "platform/web/folder_names.h"

// The page's side of the folder (folder.js). Each change waits, the program paused, until the
// browser's storage has committed it or given up.

// clang-format off
EM_ASYNC_JS(int, page_folder_keep, (const char* name, const std::uint8_t* bytes, int size), {
    return await krombixPage.folder.keep(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_ASYNC_JS(int, page_folder_forget, (const char* name), {
    return await krombixPage.folder.forget(UTF8ToString(name));
});
EM_ASYNC_JS(void, page_folder_refresh, (const char* name), {
    await krombixPage.folder.refresh(UTF8ToString(name));
});
EM_JS(void, page_folder_writing, (int underWay), {
    krombixPage.folder.writing(underWay !== 0);
});
// clang-format on

namespace krombix {

namespace {

// Where folder.js mounts the folder and makes it the current one.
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

class PageStore final : public FolderStore {
public:
    Outcome keep(const std::string& name, std::string_view bytes) override {
        return outcomeOf(page_folder_keep(name.c_str(),
                                          reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          static_cast<int>(bytes.size())));
    }
    Outcome forget(const std::string& name) override {
        return outcomeOf(page_folder_forget(name.c_str()));
    }
    void refresh(const std::string& name) override { page_folder_refresh(name.c_str()); }
    void writesUnderWay(bool underWay) override { page_folder_writing(underWay ? 1 : 0); }
};

struct PageFolder {
    PageStore store;
    FolderFileSystem fileSystem;
    explicit PageFolder(std::function<void()> onKept)
        : fileSystem(kFolder, store, std::move(onKept)) {}
};

}  // namespace

std::shared_ptr<FileSystem> openPageFolder(std::function<void()> onKept) {
    auto folder = std::make_shared<PageFolder>(std::move(onKept));
    return std::shared_ptr<FileSystem>(folder, &folder->fileSystem);
}

}  // namespace krombix

// The name under which the page copies in a file from the user's disk (UTF-8, composed).
extern "C" EMSCRIPTEN_KEEPALIVE const char* krombix_loadable_name(const char* name) {
    static std::string loadable;
    loadable = krombix::loadableName(name == nullptr ? "" : name);
    return loadable.c_str();
}
