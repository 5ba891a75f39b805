// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The one boundary between the program and its page (page_boundary.cpp): every call into the
// page, and every function the page calls, whose answers the parts of the program set.
namespace krombix::page {

// Into the page. Times are in milliseconds of the page's clock, audio times in seconds of the
// audio clock.
void draw(const std::uint8_t* rgba, int x, int y, int width, int height);
void presented(bool drew, const double* keyTimes, int count);
// The program waits: the page calls `timerFired` at the deadline (none when negative).
void wait(double deadline, bool wakeOnKey);
// The program has ended: the page calls `restart` when it is asked to run again.
void ended();
void screenRead(const std::string& said, bool typing, bool atMenuBar);
// Negative while the page has no sound.
double audioNow();
void audioPlay(double frequency, double start, double stop);
void audioCut(double now);
void print(const std::string& line);
// The folder's store: each answer comes back under its change's number.
void folderKeep(int change, const std::string& name, std::string_view bytes);
void folderForget(int change, const std::string& name);
void folderRefresh(int change, const std::string& name);
void folderWriting(bool underWay);

// What the page asks, answered by whichever part of the program set the entry; an entry not
// set answers as "nothing there".
struct Entries {
    // A keydown; true when the editor took the key.
    std::function<bool(std::string_view key, std::string_view code, unsigned modifiers,
                       double timeStamp)>
        keyDown;
    // A load of a file of the folder; true when it began.
    std::function<bool(std::string_view name, double timeStamp)> loadFile;
    std::function<void()> keysCame;
    std::function<void()> timerFired;
    std::function<void()> restart;
    std::function<bool()> hasUnsavedEdits;
    std::function<std::string()> unsavedMap;
    // 768 bytes of red, green and blue, then the entry under edit and the menu item; none while
    // no editor runs.
    std::function<const std::uint8_t*()> paletteView;
    // The working table's 768 components as the editor holds them; none while no editor runs.
    std::function<const std::int16_t*()> workingTable;
};
Entries& entries();

}  // namespace krombix::page
