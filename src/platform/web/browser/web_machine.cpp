// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser/web_machine.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/browser/page_boundary.h"
#include "platform/web/browser_keys.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/load_keys.h"
#include "platform/web/screen_reading.h"
#include "platform/web/tone_schedule.h"
#include "services/cp437.h"

namespace krombix {

namespace {

// A PC keyboard buffer is small too; keys beyond it are dropped rather than piling up.
constexpr std::size_t kKeyBufferSize = 64;
// A Load button's keys go in at once: the moves to pload, Enter, the longest name a line takes
// and Enter.
constexpr std::size_t kLoadKeysMost = 8 + 1 + 255 + 1;
// The tone player and the machine read the clock a few microseconds apart.
constexpr Instant kSameInstant = std::chrono::milliseconds(1);
// A tone asked for this long after the one before ended starts a run of its own.
constexpr Instant kLatestFollow = std::chrono::seconds(1);

struct TakenKey {
    Key key;
    double timeStamp;  // of its key event
};

class PageMachine final : public WebMachine {
public:
    PageMachine(ScreenReader readScreen, SignalReader readSignal)
        : readScreen_(readScreen), readSignal_(readSignal) {
        page::Entries& entries = page::entries();
        entries.keyDown = [this](std::string_view key, std::string_view code, unsigned modifiers,
                                 double timeStamp) {
            return takeKeyEvent(key, code, modifiers, timeStamp);
        };
        entries.loadFile = [this](std::string_view name, double timeStamp) {
            return loadFile(name, timeStamp);
        };
        entries.keysCame = [this] { keysCame(); };
        entries.timerFired = [this] { timerFired(); };
        entries.restart = [this] { restart(); };
    }
    ~PageMachine() override {
        page::Entries& entries = page::entries();
        entries.keyDown = nullptr;
        entries.loadFile = nullptr;
        entries.keysCame = nullptr;
        entries.timerFired = nullptr;
        entries.restart = nullptr;
    }

    bool hasGraphicsMode() const override { return true; }

    void present(const ScreenImage& screen, const Damage& damage) override {
        const std::optional<PixelRect> changed = frame_.update(screen, damage);
        if (changed) {
            page::draw(frame_.rgba(), changed->x, changed->y, changed->width, changed->height);
        }
        page::presented(changed.has_value(), shownKeyTimes_.data(),
                        static_cast<int>(shownKeyTimes_.size()));
        shownKeyTimes_.clear();
        shown_ = &screen;
        tellWhatTheScreenSays(screen);
    }

    void finish(const ScreenImage& screen) override {
        if (lastLook_) lastLook_();
        frame_.forget();
        present(screen, Damage{});
        flushOutput();
        shown_ = nullptr;
        running_ = false;
    }

    std::optional<Key> nextKey() override {
        if (keys_.empty()) return std::nullopt;
        const TakenKey taken = keys_.front();
        keys_.pop_front();
        shownKeyTimes_.push_back(taken.timeStamp);
        return taken.key;
    }

    // The page cannot block: its waits return to the browser (the two below), and these two,
    // which nothing calls on the page, only look.
    void waitForInput(std::optional<Instant> deadline) override { (void)deadline; }
    void sleepUntil(Instant deadline) override { (void)deadline; }

    bool startWaitForInput(std::optional<Instant> deadline,
                           coro::coroutine_handle<> waiter) override {
        // A key that changed nothing on the screen had no canvas update to time.
        shownKeyTimes_.clear();
        toneEnds_.reset();
        if (!keys_.empty()) return true;
        if (deadline && *deadline <= now()) return true;
        suspend(waiter, deadline, true);
        return false;
    }

    // Keys are still taken while sleeping; they wait in the buffer.
    bool startSleepUntil(Instant deadline, coro::coroutine_handle<> waiter) override {
        if (now() >= deadline) return true;
        suspend(waiter, deadline, false);
        return false;
    }

    Instant now() const override { return Instant{std::llround(emscripten_get_now() * 1e6)}; }

    void startTone(int frequency, Instant duration) override {
        const bool follows = followsToneBefore();
        if (!follows) tellWhatTheSignalSays(frequency);
        toneEnds_ = (follows ? *toneEnds_ : now()) + duration;
        const double audioNow = page::audioNow();
        if (audioNow < 0) return;
        const double seconds = std::chrono::duration<double>(duration).count();
        apply(follows ? schedule_.follow(audioNow, frequency, seconds)
                      : schedule_.tone(audioNow, frequency, seconds),
              audioNow);
    }
    void stopTone() override {
        toneEnds_.reset();
        const double audioNow = page::audioNow();
        if (audioNow < 0) return;
        if (schedule_.stop(audioNow)) page::audioCut(audioNow);
    }
    void consoleBeep() override {
        toneEnds_.reset();
        const double audioNow = page::audioNow();
        if (audioNow < 0) return;
        apply(schedule_.beep(audioNow), audioNow);
    }

    void writeStandardOutput(std::string_view bytes) override {
        for (char byte : bytes) {
            if (byte == '\n') {
                flushOutput();
            } else if (byte != '\r') {
                output_ += byte;
            }
        }
    }
    bool standardStreamsAreConsole() const override { return false; }

    bool startWaitForRestart(coro::coroutine_handle<> waiter) override {
        waiter_ = waiter;
        wakeOnKey_ = false;
        waitingForRestart_ = true;
        page::ended();
        return false;
    }

    void restart() {
        if (!waitingForRestart_) return;
        waitingForRestart_ = false;
        keys_.clear();
        shownKeyTimes_.clear();
        frame_.forget();
        reading_ = ScreenReading{};
        running_ = true;
        resumeWaiter();
    }

    // A key came or a load began: the program goes on if it waits for input.
    void keysCame() {
        if (waiter_ && wakeOnKey_ && !waitingForRestart_ && !keys_.empty()) resumeWaiter();
    }

    // A timer that fired before the deadline by the clocks' rounding is set again; one that an
    // earlier wait set finds no deadline, or a later one.
    void timerFired() {
        if (!waiter_ || waitingForRestart_ || !deadline_) return;
        if (now() < *deadline_) {
            page::wait(toMilliseconds(*deadline_), wakeOnKey_);
            return;
        }
        resumeWaiter();
    }

    void whenEnding(std::function<void()> lastLook) override { lastLook_ = std::move(lastLook); }

    bool takeKeyEvent(std::string_view key, std::string_view code, unsigned modifiers,
                      double timeStamp) {
        if (!running_) return false;
        const std::optional<Key> pcKey = keyForBrowserKey(key, code, modifiers);
        if (!pcKey) return false;
        // At the menu bar Tab does nothing, so there it moves the page's focus on.
        if (*pcKey == ordinaryKey(9) && !reading_.lineEntry) return false;
        if (keys_.size() < kKeyBufferSize) keys_.push_back({*pcKey, timeStamp});
        return true;
    }

    // A file of the folder loaded as pload with its name does; only while the editor waits at
    // its menu bar with no key before it.
    bool loadFile(std::string_view name, double timeStamp) {
        if (!running_ || !reading_.atMenuBar || !keys_.empty() || name.empty()) return false;
        const std::vector<Key> keys = keysToLoad(reading_.menuPosition, name);
        if (keys.size() > kLoadKeysMost) return false;
        for (const Key& key : keys) keys_.push_back({key, timeStamp});
        return true;
    }

private:
    void suspend(coro::coroutine_handle<> waiter, std::optional<Instant> deadline, bool wakeOnKey) {
        waiter_ = waiter;
        deadline_ = deadline;
        wakeOnKey_ = wakeOnKey;
        page::wait(deadline ? toMilliseconds(*deadline) : -1.0, wakeOnKey);
    }

    // The program runs on from its wait until it next waits.
    void resumeWaiter() {
        coro::coroutine_handle<> waiter = std::exchange(waiter_, nullptr);
        deadline_.reset();
        if (waiter) waiter.resume();
    }

    // A tone asked for once the one before has ended, with no wait for a key between, was timed
    // to follow it, however late the page woke to ask: timers fire late on a loaded machine, the
    // audio clock does not.
    bool followsToneBefore() const {
        if (!toneEnds_) return false;
        const Instant late = now() - *toneEnds_;
        return late > -kSameInstant && late < kLatestFollow;
    }

    static double toMilliseconds(Instant instant) {
        return std::chrono::duration<double, std::milli>(instant).count();
    }

    void apply(const ToneChange& change, double audioNow) {
        if (change.cuts) page::audioCut(audioNow);
        if (change.plays)
            page::audioPlay(change.tone.frequency, change.tone.start, change.tone.stop);
    }

    void tellWhatTheScreenSays(const ScreenImage& screen) {
        const ScreenReading reading = readScreen_(screen);
        if (reading == reading_) return;
        const std::string said = announcementOf(reading_, reading);
        reading_ = reading;
        page::screenRead(said, reading.typing, reading.atMenuBar);
    }

    // Said as the signal's first tone starts, over the screen that the program shows.
    void tellWhatTheSignalSays(int frequency) {
        if (readSignal_ == nullptr || shown_ == nullptr) return;
        const std::string said = readSignal_(*shown_, frequency);
        if (!said.empty()) page::screenRead(said, reading_.typing, reading_.atMenuBar);
    }

    void flushOutput() {
        if (output_.empty()) return;
        page::print(cp437ToUtf8(output_));
        output_.clear();
    }

    CanvasFrame frame_;
    ToneSchedule schedule_;
    std::deque<TakenKey> keys_;
    // Where the last tone ends on the page's clock, until a wait for a key, a stop or a beep.
    std::optional<Instant> toneEnds_;
    std::vector<double> shownKeyTimes_;
    std::string output_;
    ScreenReader readScreen_;
    SignalReader readSignal_;
    // The screen the program draws on, from its first frame to its end.
    const ScreenImage* shown_ = nullptr;
    ScreenReading reading_;
    std::function<void()> lastLook_;
    bool running_ = true;
    // The program, while it waits: until the deadline (if any), or a key when `wakeOnKey_`.
    coro::coroutine_handle<> waiter_;
    std::optional<Instant> deadline_;
    bool wakeOnKey_ = false;
    bool waitingForRestart_ = false;
};

}  // namespace

std::unique_ptr<WebMachine> WebMachine::open(ScreenReader readScreen, SignalReader readSignal) {
    return std::make_unique<PageMachine>(readScreen, readSignal);
}

}  // namespace krombix
