#include "platform/terminal/terminal_machine.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/signals/end_signals.h"
#include "platform/terminal/cell_frame.h"
#include "platform/terminal/cell_renderer.h"
#include "platform/terminal/console_speaker.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/normal_screen_text.h"
#include "platform/terminal/terminal_session.h"

namespace krombix {

namespace {

Instant steadyNow() {
    return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

class TerminalMachine final : public Machine {
public:
    TerminalMachine(std::unique_ptr<TerminalSession> session, ColourDepth depth)
        : session_(std::move(session)), renderer_(depth) {
        const TerminalSize size = session_->size();
        renderer_.setTerminalSize(size.columns, size.rows);
    }

    ~TerminalMachine() override {
        if (!finished_) {
            session_->restore();
            writeToNormalScreen(deferredOutput_);
        }
    }

    bool hasGraphicsMode() const override {
        const TerminalSize size = session_->size();
        return size.columns >= ScreenImage::kColumns && size.rows >= ScreenImage::kGraphicsRows;
    }

    void present(const ScreenImage& screen, const Damage& damage) override {
        if (finished_) return;
        if (!session_->showsFullScreen()) {
            session_->showFullScreen();
            renderer_.forgetTerminal();
        }
        followRedrawRequest();
        updateFrame(frame_, screen, damage);
        session_->write(renderer_.render(frame_));
    }

    void finish(const ScreenImage& screen) override {
        if (finished_) return;
        finished_ = true;
        session_->restore();
        writeToNormalScreen(normalScreenText(screen) + deferredOutput_);
        deferredOutput_.clear();
    }

    std::optional<Key> nextKey() override {
        takeTypedKeys();
        if (keys_.empty()) return std::nullopt;
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    void waitForInput(std::optional<Instant> deadline) override {
        takeTypedKeys();
        if (!keys_.empty()) return;
        std::optional<Instant> wakeAt = deadline;
        if (const auto sequenceEnd = decoder_.sequenceDeadline()) {
            wakeAt = wakeAt ? std::min(*wakeAt, *sequenceEnd) : *sequenceEnd;
        }
        std::optional<std::chrono::nanoseconds> timeout;
        if (wakeAt) timeout = *wakeAt - now();
        session_->waitForInput(timeout);
        followRedrawRequest();
        takeTypedKeys();
    }

    Instant now() const override { return steadyNow(); }

    void sleepUntil(Instant deadline) override {
        end_signals::sleepUntil(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)));
    }
    bool endRequested() const override { return end_signals::requested(); }

    // The terminal has no tone generator: tones keep their timing, which the console counts on
    // the clock, but make no sound.
    // Tones sound on the Linux console's speaker; in other terminals they keep their timing only.
    void startTone(int frequency, Instant duration) override { speaker_.play(frequency, duration); }
    void stopTone() override { speaker_.stop(); }

    void consoleBeep() override {
        if (!finished_) session_->write("\a");
    }

    // Held back until the terminal is restored, so that it lands on the normal screen.
    void writeStandardOutput(std::string_view bytes) override {
        if (finished_) {
            writeToNormalScreen(bytes);
        } else {
            deferredOutput_ += bytes;
        }
    }

    bool standardStreamsAreConsole() const override {
        return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    }

private:
    void takeTypedKeys() {
        if (finished_) return;
        decoder_.feed(session_->readAvailable(), now());
        while (const auto key = decoder_.poll(now())) keys_.push_back(*key);
    }

    void followRedrawRequest() {
        if (!session_->takeRedrawRequest()) return;
        const TerminalSize size = session_->size();
        renderer_.setTerminalSize(size.columns, size.rows);
        if (session_->showsFullScreen()) session_->write(renderer_.redraw());
    }

    void writeToNormalScreen(std::string_view bytes) { session_->write(bytes); }

    std::unique_ptr<TerminalSession> session_;
    KeyDecoder decoder_;
    CellRenderer renderer_;
    CellFrame frame_;
    ConsoleSpeaker speaker_{STDOUT_FILENO};
    std::deque<Key> keys_;
    std::string deferredOutput_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Machine> openTerminalMachine() {
    auto session = TerminalSession::open();
    if (!session) return nullptr;
    const ColourDepth depth = colourDepthFromColorTerm(std::getenv("COLORTERM"));
    return std::make_unique<TerminalMachine>(std::move(session), depth);
}

}  // namespace krombix
