// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench_machine.h"

#include <algorithm>

namespace krombix::bench {

// Plays a script of keys to the program and times the measured ones. Each waitForInput() releases
// one key, nextKey() takes it and stamps its arrival if measured, and the present() that follows
// runs the sink and stores the elapsed time. Waits with a deadline move only the virtual now_,
// whereas latencies come from the real Clock.
void BenchMachine::queueText(std::string_view text) {
    for (char ch : text) queue(ordinaryKey(static_cast<std::uint8_t>(ch)));
}

void BenchMachine::queueTimes(Key key, int times, bool measured) {
    for (int i = 0; i < times; ++i) queue(key, measured);
}

void BenchMachine::clearRecords() {
    latencies_.clear();
    pendingArrival_.reset();
    presents_ = 0;
}

void BenchMachine::present(const ScreenImage& screen, const Damage& damage) {
    sink_(screen, damage);
    lastPresentEnd_ = Clock::now();
    ++presents_;
    if (pendingArrival_) {
        latencies_.push_back(lastPresentEnd_ - *pendingArrival_);
        pendingArrival_.reset();
    }
}

// A key arrives only once the program has waited for one, so that every key gets its frame.
std::optional<Key> BenchMachine::nextKey() {
    if (!keyArrived_ || script_.empty()) return std::nullopt;
    keyArrived_ = false;
    const ScriptedKey next = script_.front();
    script_.pop_front();
    if (next.measured) {
        const auto arrival = Clock::now();
        // Both are empty only at the start or after clearRecords(), so later keys leave the first
        // arrival alone.
        if (latencies_.empty() && !pendingArrival_) firstArrival_ = arrival;
        pendingArrival_ = arrival;
        lastArrival_ = arrival;
    }
    return next.key;
}

void BenchMachine::waitForInput(std::optional<Instant> deadline) {
    if (!script_.empty()) {
        keyArrived_ = true;
        return;
    }
    // With no key and no deadline nothing could wake the program, so the exception unwinds it.
    if (!deadline) throw ScriptEnded{};
    sleepUntil(*deadline);
}

void BenchMachine::sleepUntil(Instant deadline) {
    if (deadline > now_) now_ = deadline;
}

double percentileMicroseconds(std::vector<BenchMachine::Clock::duration> values, double fraction) {
    if (values.empty()) return 0;
    // Rounds down to an existing value, without interpolating: at 0.5, five values give index 2
    // and four give index 1. The fraction must lie between 0 and 1.
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return std::chrono::duration<double, std::micro>(values[index]).count();
}

}  // namespace krombix::bench
