// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_machine.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <future>
#include <thread>

#include "platform/frame/frame_converter.h"
#include "platform/process/end_signals.h"
#include "platform/process/standard_output.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/end_signal_wakeup.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"

namespace krombix {

namespace {

// A PC keyboard buffer is small too; keys beyond it are dropped rather than piling up.
constexpr std::size_t kKeyBufferSize = 64;

class SdlMachine final : public Machine {
public:
    SdlMachine(std::unique_ptr<SdlWindow> window, std::future<std::unique_ptr<SdlAudio>> audio)
        : window_(std::move(window)), pendingAudio_(std::move(audio)) {
        SDL_StartTextInput();
        display_loss::watch();
        end_signals::arm();
        wakeup_ = std::make_unique<EndSignalWakeup>();
    }
    // A signal that ended the program ends the process here, once the window is gone.
    ~SdlMachine() override {
        awaitAudio();
        audio_.reset();
        window_.reset();
        wakeup_.reset();
        SDL_Quit();
        end_signals::release();
    }

    bool hasGraphicsMode() const override { return true; }

    void present(const ScreenImage& screen, const Damage& damage) override {
        if (!window_) return;
        const ChangedBlocks changed = converter_.convert(screen, damage);
        const RowSpan rows = rowSpanOf(changed, converter_.height());
        if (rows.count > 0 || !shown_) window_->show(converter_, rows);
        shown_ = true;
    }

    void finish(const ScreenImage&) override {
        display_loss::setEndSteps(nullptr);
        awaitAudio();
        if (audio_) audio_->drain(std::chrono::seconds(1));
        audio_.reset();
        window_.reset();
    }

    std::optional<Key> nextKey() override {
        pumpEvents();
        if (keys_.empty()) return std::nullopt;
        Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    void waitForInput(std::optional<Instant> deadline) override {
        pumpEvents();
        if (!keys_.empty() || endRequested()) return;
        if (!window_) {
            // After the window has closed no key can come: only the deadline ends the wait.
            if (deadline) sleepWithoutEvents(*deadline);
            return;
        }
        if (!deadline) {
            waitForEvent(-1);
        } else if (*deadline > now()) {
            waitForEvent(millisecondsUntil(*deadline));
        }
    }

    Instant now() const override {
        return std::chrono::duration_cast<Instant>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    // Events are still taken while sleeping, so that the window redraws and keys are kept.
    void sleepUntil(Instant deadline) override {
        if (!window_) {
            sleepWithoutEvents(deadline);
            return;
        }
        for (Instant left = deadline - now(); left.count() > 0 && !endRequested();
             left = deadline - now()) {
            if (left < std::chrono::milliseconds(2)) {
                std::this_thread::sleep_for(left);
            } else {
                waitForEvent(static_cast<int>(left / std::chrono::milliseconds(1)) - 1);
            }
        }
    }

    bool endRequested() const override { return end_signals::requested(); }
    void setEndSteps(EndSteps* steps) override { display_loss::setEndSteps(steps); }

    void startTone(int frequency, Instant duration) override {
        if (SdlAudio* audio = readyAudio()) audio->startTone(frequency, duration);
    }
    void stopTone() override {
        if (SdlAudio* audio = readyAudio()) audio->stopTone();
    }
    void consoleBeep() override {
        if (SdlAudio* audio = readyAudio()) audio->beep();
    }

    void writeStandardOutput(std::string_view bytes) override {
        const int failed = writeToStandardOutput(bytes);
        if (standardOutputFailure_ == 0) standardOutputFailure_ = failed;
    }
    int standardOutputFailure() const override { return standardOutputFailure_; }
    bool standardStreamsAreConsole() const override { return isatty(0) && isatty(1); }

private:
    static void sleepWithoutEvents(Instant deadline) {
        using Clock = std::chrono::steady_clock;
        end_signals::sleepUntil(
            Clock::time_point(std::chrono::duration_cast<Clock::duration>(deadline)));
    }

    int millisecondsUntil(Instant deadline) const {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
        return static_cast<int>(std::clamp<long long>(left, 1, INT_MAX));
    }

    // Waits for one event (without limit when `milliseconds` is negative), then takes the rest.
    void waitForEvent(int milliseconds) {
        SDL_Event event;
        int got = milliseconds < 0 ? SDL_WaitEvent(&event)
                                   : SDL_WaitEventTimeout(&event, std::max(milliseconds, 1));
        if (got == 1) handle(event);
        pumpEvents();
    }

    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) handle(event);
    }

    void queueKey(Key key) {
        if (keys_.size() < kKeyBufferSize) keys_.push_back(key);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_KEYDOWN:
                if (auto key = keyForKeyPress(event.key.keysym.sym, event.key.keysym.mod)) {
                    queueKey(*key);
                }
                break;
            case SDL_TEXTINPUT:
                for (Key key : keysForText(event.text.text)) queueKey(key);
                break;
            case SDL_QUIT:
                queueKey(ordinaryKey(27));
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window.event);
                break;
            default:
                break;
        }
    }

    // Closing the window is taken as Esc. During line entry Esc only erases the line; the
    // window then stays until the entry is ended and Esc is pressed in the menu.
    void handleWindowEvent(Uint8 what) {
        if (window_) window_->fitWithinFrame();
        switch (what) {
            case SDL_WINDOWEVENT_CLOSE:
                queueKey(ordinaryKey(27));
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (window_ && shown_) window_->redraw();
                break;
            default:
                break;
        }
    }

    // The audio device opens while the window already shows; until it has, tones keep their
    // timing in silence.
    SdlAudio* readyAudio() {
        if (pendingAudio_.valid() &&
            pendingAudio_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            audio_ = pendingAudio_.get();
        }
        return audio_.get();
    }
    void awaitAudio() {
        if (pendingAudio_.valid()) audio_ = pendingAudio_.get();
    }

    std::unique_ptr<SdlWindow> window_;
    std::future<std::unique_ptr<SdlAudio>> pendingAudio_;
    std::unique_ptr<SdlAudio> audio_;
    FrameConverter converter_{PixelOrder::Argb32};
    std::deque<Key> keys_;
    bool shown_ = false;
    std::unique_ptr<EndSignalWakeup> wakeup_;
    int standardOutputFailure_ = 0;
};

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void setHints() {
    // SDL would take X11 first, through the compositor's X server where there is one. A driver
    // the user names still wins; without a compositor X11 still serves.
    if (isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    }
    // Ctrl+C in the launching shell ends the program as it would any other; it is not a key.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the window arrives once, as a window event, not a second time as quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

}  // namespace

std::unique_ptr<Machine> openSdlMachine() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) return nullptr;
    setHints();
    if (SDL_Init(0) != 0) return nullptr;
    auto window = SdlWindow::open();
    if (!window) {
        SDL_Quit();
        return nullptr;
    }
    // Finding an audio device can take a tenth of a second (ALSA probing its cards): the window
    // does not wait for it.
    return std::make_unique<SdlMachine>(std::move(window),
                                        std::async(std::launch::async, SdlAudio::open));
}

}  // namespace krombix
