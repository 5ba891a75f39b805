// SPDX-License-Identifier: GPL-2.0-or-later
// The one boundary between the program and its page. Every call into the page is a
// KROMBIX_PAGE_CALL, which hands its name and numbers to the page's side of the boundary
// (wasm.js): that finds the handler, which must be there (a page without it stops the program
// with its name, rather than a TypeError deep in the WebAssembly), and turns the program's
// pointers into texts and byte views. Every function the page calls is a KROMBIX_PAGE_ENTRY,
// exported by that mark alone; wasm.js calls them.
#include "platform/web/browser/page_boundary.h"

#include <emscripten.h>

#include "platform/web/browser/page_folder.h"
#include "platform/web/folder_names.h"

#define KROMBIX_PAGE_CALL EM_JS
#define KROMBIX_PAGE_ENTRY extern "C" EMSCRIPTEN_KEEPALIVE

// clang-format off
KROMBIX_PAGE_CALL(void, page_draw, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    Module.pageCall('draw', rgba, x, y, width, height);
});
KROMBIX_PAGE_CALL(void, page_presented, (int drew, const double* keyTimes, int count), {
    Module.pageCall('presented', drew, keyTimes, count);
});
KROMBIX_PAGE_CALL(void, page_wait, (double deadline, int wakeOnKey), {
    Module.pageCall('wait', deadline, wakeOnKey);
});
KROMBIX_PAGE_CALL(void, page_ended, (), {
    Module.pageCall('ended');
});
KROMBIX_PAGE_CALL(void, page_read, (const char* said, int typing, int atMenuBar), {
    Module.pageCall('screenRead', said, typing, atMenuBar);
});
KROMBIX_PAGE_CALL(double, page_audio_now, (), {
    return Module.pageCall('speaker.now');
});
KROMBIX_PAGE_CALL(void, page_audio_play, (double frequency, double start, double stop), {
    Module.pageCall('speaker.play', frequency, start, stop);
});
KROMBIX_PAGE_CALL(void, page_audio_cut, (double now), {
    Module.pageCall('speaker.cut', now);
});
KROMBIX_PAGE_CALL(void, page_print, (const char* line), {
    Module.pageCall('print', line);
});
KROMBIX_PAGE_CALL(void, page_folder_keep, (int change, const char* name, const std::uint8_t* bytes, int size), {
    Module.pageCall('folder.keep', change, name, bytes, size);
});
KROMBIX_PAGE_CALL(void, page_folder_forget, (int change, const char* name), {
    Module.pageCall('folder.forget', change, name);
});
KROMBIX_PAGE_CALL(void, page_folder_refresh, (int change, const char* name), {
    Module.pageCall('folder.refresh', change, name);
});
KROMBIX_PAGE_CALL(void, page_folder_writing, (int underWay), {
    Module.pageCall('folder.writing', underWay);
});
// clang-format on

namespace krombix::page {

void draw(const std::uint8_t* rgba, int x, int y, int width, int height) {
    page_draw(rgba, x, y, width, height);
}
void presented(bool drew, const double* keyTimes, int count) {
    page_presented(drew ? 1 : 0, keyTimes, count);
}
void wait(double deadline, bool wakeOnKey) {
    page_wait(deadline, wakeOnKey ? 1 : 0);
}
void ended() {
    page_ended();
}
void screenRead(const std::string& said, bool typing, bool atMenuBar) {
    page_read(said.c_str(), typing ? 1 : 0, atMenuBar ? 1 : 0);
}
double audioNow() {
    return page_audio_now();
}
void audioPlay(double frequency, double start, double stop) {
    page_audio_play(frequency, start, stop);
}
void audioCut(double now) {
    page_audio_cut(now);
}
void print(const std::string& line) {
    page_print(line.c_str());
}
void folderKeep(int change, const std::string& name, std::string_view bytes) {
    page_folder_keep(change, name.c_str(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     static_cast<int>(bytes.size()));
}
void folderForget(int change, const std::string& name) {
    page_folder_forget(change, name.c_str());
}
void folderRefresh(int change, const std::string& name) {
    page_folder_refresh(change, name.c_str());
}
void folderWriting(bool underWay) {
    page_folder_writing(underWay ? 1 : 0);
}

Entries& entries() {
    static Entries theEntries;
    return theEntries;
}

}  // namespace krombix::page

namespace {

krombix::page::Entries& entries() {
    return krombix::page::entries();
}

std::string_view textOf(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// A text handed out stays until the next one of the same entry.
const char* handedOut(std::string& kept, std::string text) {
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

// Room for a key event's `key` and `code` texts, which the page writes before each keydown, so
// that a key costs no allocation.
KROMBIX_PAGE_ENTRY char* krombix_key_texts() {
    static char texts[2 * 64];
    return texts;
}

KROMBIX_PAGE_ENTRY int krombix_key_down(const char* key, const char* code, int modifiers,
                                        double timeStamp) {
    if (!entries().keyDown || key == nullptr || code == nullptr) return 0;
    return entries().keyDown(key, code, static_cast<unsigned>(modifiers), timeStamp) ? 1 : 0;
}

KROMBIX_PAGE_ENTRY int krombix_load_file(const char* name, double timeStamp) {
    if (!entries().loadFile || name == nullptr) return 0;
    return entries().loadFile(name, timeStamp) ? 1 : 0;
}

KROMBIX_PAGE_ENTRY void krombix_keys_came() {
    if (entries().keysCame) entries().keysCame();
}

KROMBIX_PAGE_ENTRY void krombix_timer_fired() {
    if (entries().timerFired) entries().timerFired();
}

KROMBIX_PAGE_ENTRY void krombix_restart() {
    if (entries().restart) entries().restart();
}

KROMBIX_PAGE_ENTRY void krombix_folder_answered(int change, int outcome) {
    krombix::answerPageFolder(change, outcome);
}

KROMBIX_PAGE_ENTRY void krombix_folder_put(const char* name, const std::uint8_t* bytes, int size) {
    if (name == nullptr || (bytes == nullptr && size != 0) || size < 0) return;
    krombix::pageFolderFiles().put(name, std::string_view(reinterpret_cast<const char*>(bytes),
                                                          static_cast<std::size_t>(size)));
}

KROMBIX_PAGE_ENTRY void krombix_folder_drop(const char* name) {
    if (name != nullptr) krombix::pageFolderFiles().drop(name);
}

// Where the file's bytes are and how many: two numbers, or none when there is no such file.
KROMBIX_PAGE_ENTRY const std::uint32_t* krombix_folder_bytes(const char* name) {
    static std::uint32_t place[2];
    if (name == nullptr) return nullptr;
    const std::optional<std::string_view> bytes = krombix::pageFolderFiles().bytesOf(name);
    if (!bytes) return nullptr;
    place[0] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bytes->data()));
    place[1] = static_cast<std::uint32_t>(bytes->size());
    return place;
}

// The name under which the page copies in a file from the user's disk (UTF-8, composed).
KROMBIX_PAGE_ENTRY const char* krombix_loadable_name(const char* name) {
    static std::string loadable;
    return handedOut(loadable, krombix::loadableName(textOf(name)));
}

KROMBIX_PAGE_ENTRY int krombix_has_unsaved_edits() {
    return entries().hasUnsavedEdits && entries().hasUnsavedEdits() ? 1 : 0;
}

// The working table as psave writes it, when the last run ended with it unsaved; else empty.
KROMBIX_PAGE_ENTRY const char* krombix_unsaved_map() {
    static std::string map;
    return handedOut(map, entries().unsavedMap ? entries().unsavedMap() : std::string());
}

KROMBIX_PAGE_ENTRY int krombix_unsaved_map_size() {
    return entries().unsavedMap ? static_cast<int>(entries().unsavedMap().size()) : 0;
}

KROMBIX_PAGE_ENTRY const std::uint8_t* krombix_palette_view() {
    return entries().paletteView ? entries().paletteView() : nullptr;
}

KROMBIX_PAGE_ENTRY const std::int16_t* krombix_working_table() {
    return entries().workingTable ? entries().workingTable() : nullptr;
}
