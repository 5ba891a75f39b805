// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace krombix::bench {

// Thrown when the program waits for a key and the script has none left.
struct ScriptEnded {};

// A machine that hands the program one key each time it waits for input, as a person typing
// would, and times each measured key from its arrival to the end of the frame presented after
// it. The clock is virtual, so tones and waits cost nothing; present() runs a back-end's real
// frame conversion.
class BenchMachine : public Machine {
public:
    using Clock = std::chrono::steady_clock;
    using FrameSink = std::function<void(const ScreenImage&, const Damage&)>;

    // `showsGlyphPixels` as the back-end whose frame work the sink runs says it.
    explicit BenchMachine(FrameSink sink, bool showsGlyphPixels = true)
        : sink_(std::move(sink)), showsGlyphPixels_(showsGlyphPixels) {}

    void queue(Key key, bool measured = false) { script_.push_back({key, measured}); }
    void queueText(std::string_view text);  // unmeasured ordinary keys
    void queueTimes(Key key, int times, bool measured);

    // From each measured key's arrival to the end of the next present.
    const std::vector<Clock::duration>& latencies() const { return latencies_; }
    // When the last measured key arrived, and when the last present ended.
    Clock::time_point lastArrival() const { return lastArrival_; }
    Clock::time_point firstArrival() const { return firstArrival_; }
    Clock::time_point lastPresentEnd() const { return lastPresentEnd_; }
    int presents() const { return presents_; }
    void clearRecords();

    bool hasGraphicsMode() const override { return true; }
    bool showsGlyphPixels() const override { return showsGlyphPixels_; }
    void present(const ScreenImage& screen, const Damage& damage) override;
    void finish(const ScreenImage&) override {}
    std::optional<Key> nextKey() override;
    void waitForInput(std::optional<Instant> deadline) override;
    Instant now() const override { return now_; }
    void sleepUntil(Instant deadline) override;
    void startTone(int, Instant) override {}
    void stopTone() override {}
    void consoleBeep() override {}
    void writeStandardOutput(std::string_view) override {}
    bool standardStreamsAreConsole() const override { return false; }

private:
    struct ScriptedKey {
        Key key;
        bool measured;
    };

    FrameSink sink_;
    bool showsGlyphPixels_;
    std::deque<ScriptedKey> script_;
    bool keyArrived_ = false;
    Instant now_{0};
    std::optional<Clock::time_point> pendingArrival_;
    Clock::time_point firstArrival_{}, lastArrival_{}, lastPresentEnd_{};
    std::vector<Clock::duration> latencies_;
    int presents_ = 0;
};

// Medians and other order statistics of a set of durations, in microseconds.
double percentileMicroseconds(std::vector<BenchMachine::Clock::duration> values, double fraction);

}  // namespace krombix::bench
