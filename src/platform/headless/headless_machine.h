// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"

namespace krombix {

// Thrown when the program waits for a key and the script has none left: the test is over.
struct ScriptExhausted {};

// A machine for tests: keys from a script, a virtual clock that waits advance at once, and a
// record of everything the program showed, sounded and printed.
class HeadlessMachine : public Machine {
public:
    struct ScriptedKey {
        Key key;
        std::optional<Instant> at;  // arrives at this time; without one, at once
    };
    struct ToneRecord {
        int frequency;
        Instant start;
        Instant duration;
        bool operator==(const ToneRecord&) const = default;
    };

    explicit HeadlessMachine(bool hasGraphics = true) : hasGraphics_(hasGraphics) {}

    // Script building.
    void pressKey(Key key) { script_.push_back({key, std::nullopt}); }
    void pressKeyAt(Key key, Instant at) { script_.push_back({key, at}); }
    void type(std::string_view text);  // each byte as an ordinary key
    // The program is asked from outside to end at this time, as by a signal.
    void requestEndAt(Instant at) { endAt_ = at; }
    // Every sleep returns this much after its deadline, as on a loaded machine.
    void setSleepLateness(Instant late) { sleepLateness_ = late; }

    // Machine.
    bool hasGraphicsMode() const override { return hasGraphics_; }
    void present(const ScreenImage& screen, const Damage& damage) override;
    void finish(const ScreenImage& screen) override;
    std::optional<Key> nextKey() override;
    void waitForInput(std::optional<Instant> deadline) override;
    Instant now() const override { return now_; }
    void sleepUntil(Instant deadline) override;
    bool endRequested() const override { return endAt_ && *endAt_ <= now_; }
    void startTone(int frequency, Instant duration) override;
    void stopTone() override;
    void consoleBeep() override { beeps_.push_back(now_); }
    void writeStandardOutput(std::string_view bytes) override { standardOutput_ += bytes; }
    bool standardStreamsAreConsole() const override { return streamsAreConsole_; }

    void setStandardStreamsAreConsole(bool value) { streamsAreConsole_ = value; }
    // Called at every present with the screen as the machine is shown it.
    using PresentObserver = std::function<void(const ScreenImage&, const Damage&)>;
    void setPresentObserver(PresentObserver observer) { presentObserver_ = std::move(observer); }

    // Records.
    const std::vector<ToneRecord>& tones() const { return tones_; }
    const std::vector<Instant>& beeps() const { return beeps_; }
    const std::vector<Instant>& toneStops() const { return toneStops_; }
    const std::string& standardOutput() const { return standardOutput_; }
    int presentCount() const { return presentCount_; }
    // The virtual time of every present, in order.
    const std::vector<Instant>& presentTimes() const { return presentTimes_; }
    // Presents that handed over the same screen as the present before them.
    int unchangedPresents() const { return unchangedPresents_; }
    const std::vector<Damage>& damages() const { return damages_; }
    int keyPolls() const { return keyPolls_; }
    int waits() const { return waits_; }
    bool finished() const { return finished_; }
    const std::optional<ScreenImage>& finalScreen() const { return finalScreen_; }
    // The screen as last handed to present(), or as finished.
    const std::optional<ScreenImage>& lastScreen() const { return lastScreen_; }
    std::size_t keysLeft() const { return script_.size(); }

private:
    bool keyDue() const;

    bool hasGraphics_;
    bool streamsAreConsole_ = false;
    std::deque<ScriptedKey> script_;
    Instant now_{0};
    std::optional<Instant> endAt_;
    Instant sleepLateness_{0};
    std::vector<ToneRecord> tones_;
    std::vector<Instant> beeps_;
    std::vector<Instant> toneStops_;
    PresentObserver presentObserver_;
    std::string standardOutput_;
    std::vector<Damage> damages_;
    int presentCount_ = 0;
    std::vector<Instant> presentTimes_;
    int unchangedPresents_ = 0;
    int keyPolls_ = 0;
    int waits_ = 0;
    bool finished_ = false;
    std::optional<ScreenImage> finalScreen_;
    std::optional<ScreenImage> lastScreen_;
};

}  // namespace krombix
