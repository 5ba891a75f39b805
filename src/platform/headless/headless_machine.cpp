// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless_machine.h"

#include <algorithm>

namespace krombix {

namespace {

bool sameScreen(const ScreenImage& a, const ScreenImage& b) {
    return a.mode == b.mode && a.rows == b.rows && a.pixels == b.pixels &&
           a.registers == b.registers && a.cells == b.cells && a.cursorMark == b.cursorMark;
}

}  // namespace

void HeadlessMachine::type(std::string_view text) {
    for (char ch : text) pressKey(ordinaryKey(static_cast<std::uint8_t>(ch)));
}

void HeadlessMachine::present(const ScreenImage& screen, const Damage& damage) {
    ++presentCount_;
    presentTimes_.push_back(now_);
    // Nothing is presented after the finish, so the last screen is the one presented before.
    if (lastScreen_ && sameScreen(*lastScreen_, screen)) ++unchangedPresents_;
    damages_.push_back(damage);
    lastScreen_ = screen;
    if (presentObserver_) presentObserver_(screen, damage);
}

void HeadlessMachine::finish(const ScreenImage& screen) {
    finished_ = true;
    finalScreen_ = screen;
    lastScreen_ = screen;
}

bool HeadlessMachine::keyDue() const {
    return !script_.empty() && (!script_.front().at || *script_.front().at <= now_);
}

std::optional<Key> HeadlessMachine::nextKey() {
    ++keyPolls_;
    if (!keyDue()) return std::nullopt;
    Key key = script_.front().key;
    script_.pop_front();
    return key;
}

void HeadlessMachine::waitForInput(std::optional<Instant> deadline) {
    ++waits_;
    if (keyDue() || endRequested()) return;
    std::optional<Instant> wake = deadline;
    for (const std::optional<Instant> event :
         {script_.empty() ? std::nullopt : script_.front().at, endAt_}) {
        if (event) wake = wake ? std::min(*wake, *event) : *event;
    }
    if (!wake) throw ScriptExhausted{};
    if (*wake > now_) now_ = *wake;
}

// A sleep ends early when the program is asked to end meanwhile.
void HeadlessMachine::sleepUntil(Instant deadline) {
    if (endAt_ && *endAt_ > now_) deadline = std::min(deadline, *endAt_);
    if (deadline > now_) now_ = deadline + sleepLateness_;
}

void HeadlessMachine::startTone(int frequency, Instant duration) {
    tones_.push_back({frequency, now_, duration});
}

void HeadlessMachine::stopTone() {
    // A tone cut short keeps its record; the stop is recorded beside it.
    toneStops_.push_back(now_);
}

}  // namespace krombix
