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

#include "platform/web/browser_keys.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/load_keys.h"
#include "platform/web/screen_reading.h"
#include "platform/web/tone_schedule.h"
#include "services/cp437.h"

// The page's side of the machine (page.js and the modules it holds). Times are in milliseconds of
// the page's clock, audio times in seconds of the audio clock.

// clang-format off
EM_JS(void, page_draw, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    krombixPage.draw(rgba, x, y, width, height);
});
EM_JS(void, page_presented, (int drew, const double* keyTimes, int count), {
    krombixPage.presented(drew !== 0, HEAPF64.subarray(keyTimes >> 3, (keyTimes >> 3) + count));
});
EM_ASYNC_JS(void, page_wait, (double deadline, int wakeOnKey), {
    await krombixPage.wait(deadline, wakeOnKey !== 0);
});
EM_ASYNC_JS(void, page_wait_for_restart, (), {
    await krombixPage.ended();
});
EM_JS(void, page_read, (const char* said, int typing, int atMenuBar), {
    krombixPage.screenRead(UTF8ToString(said), typing !== 0, atMenuBar !== 0);
});
EM_JS(double, page_audio_now, (), {
    return krombixPage.speaker.now();
});
EM_JS(void, page_audio_play, (double frequency, double start, double stop), {
    krombixPage.speaker.play(frequency, start, stop);
});
EM_JS(void, page_audio_cut, (double now), {
    krombixPage.speaker.cut(now);
});
EM_JS(void, page_print, (const char* line), {
    console.log(UTF8ToString(line));
});
// clang-format on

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

class PageMachine;
PageMachine* thePage = nullptr;

class PageMachine final : public WebMachine {
public:
    PageMachine(ScreenReader readScreen, SignalReader readSignal)
        : readScreen_(readScreen), readSignal_(readSignal) {
        thePage = this;
    }
    ~PageMachine() override { thePage = nullptr; }

    bool hasGraphicsMode() const override { return true; }

    void present(const ScreenImage& screen, const Damage& damage) override {
        const std::optional<PixelRect> changed = frame_.update(screen, damage);
        if (changed) {
            page_draw(frame_.rgba(), changed->x, changed->y, changed->width, changed->height);
        }
        page_presented(changed ? 1 : 0, shownKeyTimes_.data(),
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

    void waitForInput(std::optional<Instant> deadline) override {
        // A key that changed nothing on the screen had no canvas update to time.
        shownKeyTimes_.clear();
        toneEnds_.reset();
        if (!keys_.empty()) return;
        if (deadline && *deadline <= now()) return;
        page_wait(deadline ? toMilliseconds(*deadline) : -1.0, 1);
    }

    Instant now() const override { return Instant{std::llround(emscripten_get_now() * 1e6)}; }

    // Keys are still taken while sleeping; they wait in the buffer.
    void sleepUntil(Instant deadline) override {
        while (now() < deadline) page_wait(toMilliseconds(deadline), 0);
    }

    void startTone(int frequency, Instant duration) override {
        const bool follows = followsToneBefore();
        if (!follows) tellWhatTheSignalSays(frequency);
        toneEnds_ = (follows ? *toneEnds_ : now()) + duration;
        const double audioNow = page_audio_now();
        if (audioNow < 0) return;
        const double seconds = std::chrono::duration<double>(duration).count();
        apply(follows ? schedule_.follow(audioNow, frequency, seconds)
                      : schedule_.tone(audioNow, frequency, seconds),
              audioNow);
    }
    void stopTone() override {
        toneEnds_.reset();
        const double audioNow = page_audio_now();
        if (audioNow < 0) return;
        if (schedule_.stop(audioNow)) page_audio_cut(audioNow);
    }
    void consoleBeep() override {
        toneEnds_.reset();
        const double audioNow = page_audio_now();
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

    void waitForRestart() override {
        page_wait_for_restart();
        keys_.clear();
        shownKeyTimes_.clear();
        frame_.forget();
        reading_ = ScreenReading{};
        running_ = true;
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
        if (change.cuts) page_audio_cut(audioNow);
        if (change.plays)
            page_audio_play(change.tone.frequency, change.tone.start, change.tone.stop);
    }

    void tellWhatTheScreenSays(const ScreenImage& screen) {
        const ScreenReading reading = readScreen_(screen);
        if (reading == reading_) return;
        const std::string said = announcementOf(reading_, reading);
        reading_ = reading;
        page_read(said.c_str(), reading.typing ? 1 : 0, reading.atMenuBar ? 1 : 0);
    }

    // Said as the signal's first tone starts, over the screen that the program shows.
    void tellWhatTheSignalSays(int frequency) {
        if (readSignal_ == nullptr || shown_ == nullptr) return;
        const std::string said = readSignal_(*shown_, frequency);
        if (!said.empty())
            page_read(said.c_str(), reading_.typing ? 1 : 0, reading_.atMenuBar ? 1 : 0);
    }

    void flushOutput() {
        if (output_.empty()) return;
        page_print(cp437ToUtf8(output_).c_str());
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
};

}  // namespace

std::unique_ptr<WebMachine> WebMachine::open(ScreenReader readScreen, SignalReader readSignal) {
    return std::make_unique<PageMachine>(readScreen, readSignal);
}

}  // namespace krombix

// Room for a key event's `key` and `code` texts, which the page writes before each call, so
// that a key never needs the runtime's string calls (which give a Promise while the program
// waits).
extern "C" EMSCRIPTEN_KEEPALIVE char* krombix_key_texts() {
    static char texts[2 * 64];
    return texts;
}

// Called by the page for every keydown; gives 1 when the editor took the key, so that the page
// keeps it from the browser.
extern "C" EMSCRIPTEN_KEEPALIVE int krombix_key_down(const char* key, const char* code,
                                                     int modifiers, double timeStamp) {
    if (krombix::thePage == nullptr || key == nullptr || code == nullptr) return 0;
    return krombix::thePage->takeKeyEvent(key, code, static_cast<unsigned>(modifiers), timeStamp)
               ? 1
               : 0;
}

// Called by the page's Load buttons; gives 1 when the load was started.
extern "C" EMSCRIPTEN_KEEPALIVE int krombix_load_file(const char* name, double timeStamp) {
    if (krombix::thePage == nullptr || name == nullptr) return 0;
    return krombix::thePage->loadFile(name, timeStamp) ? 1 : 0;
}
