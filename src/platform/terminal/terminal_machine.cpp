// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>

#include "platform/process/end_signals.h"
#include "platform/terminal/cell_frame.h"
#include "platform/terminal/cell_renderer.h"
#include "platform/terminal/colour_detection.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/normal_screen_text.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_tones.h"

namespace krombix {

namespace {

Instant steadyNow() {
    return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

class TerminalMachine final : public Machine {
public:
    // Without a depth announced, the terminal is asked once the screen shows, and drawn in 256
    // colours until it answers.
    TerminalMachine(std::unique_ptr<TerminalSession> session, std::optional<ColourDepth> announced,
                    bool canBeAsked)
        : session_(std::move(session)),
          renderer_(announced.value_or(ColourDepth::Indexed256)),
          askForColours_(!announced && canBeAsked) {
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
    // The cells are drawn as characters; only the boxes' pixels tell the colour window apart.
    bool showsGlyphPixels() const override { return false; }

    void present(const ScreenImage& screen, const Damage& damage) override {
        if (finished_) return;
        if (!session_->showsFullScreen()) {
            session_->showFullScreen();
            renderer_.forgetTerminal();
            askForColours();
        }
        followRedrawRequest();
        updateFrame(frame_, screen, damage);
        session_->write(renderer_.render(frame_));
    }

    void finish(const ScreenImage& screen) override {
        if (finished_) return;
        awaitColourAnswer();
        tones_.drain(std::chrono::seconds(1));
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
        for (const auto other :
             {decoder_.sequenceDeadline(), colourQuery_.deadline(now()), tones_.closingTime()}) {
            if (other) wakeAt = wakeAt ? std::min(*wakeAt, *other) : *other;
        }
        std::optional<std::chrono::nanoseconds> timeout;
        if (wakeAt) timeout = *wakeAt - now();
        session_->waitForInput(timeout);
        tones_.closeWhenQuiet(now());
        followRedrawRequest();
        takeTypedKeys();
    }

    Instant now() const override { return steadyNow(); }

    void sleepUntil(Instant deadline) override {
        end_signals::sleepUntil(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)));
    }
    bool endRequested() const override { return end_signals::requested(); }

    void startTone(int frequency, Instant duration) override {
        tones_.play(frequency, duration, now());
    }
    void stopTone() override { tones_.stop(now()); }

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
        decodeInput();
        settleColours();
    }

    void decodeInput() {
        decoder_.feed(session_->readAvailable(), now());
        while (const auto key = decoder_.poll(now())) keys_.push_back(*key);
        while (const auto reply = decoder_.takeReply()) colourQuery_.take(*reply);
    }

    void askForColours() {
        if (!askForColours_) return;
        askForColours_ = false;
        session_->write(ColourQuery::kQuery);
        colourQuery_.sent(now());
        decoder_.awaitReplies(*colourQuery_.deadline(now()));
    }

    // Once the terminal has answered, or the time for it is up: every cell again in 24-bit
    // colour, or a title that says the colours are the nearest of 256.
    void settleColours() {
        if (coloursSettled_) return;
        const auto depth = colourQuery_.depth(now());
        if (!depth) return;
        coloursSettled_ = true;
        if (*depth == ColourDepth::Direct) {
            renderer_.setDepth(ColourDepth::Direct);
            session_->write(renderer_.redraw());
        } else {
            session_->showTitle(kApproximatedColoursTitle);
        }
    }

    // An answer still on its way would otherwise land in the shell's input.
    void awaitColourAnswer() {
        while (const auto deadline = colourQuery_.deadline(now())) {
            if (session_->inputClosed()) return;
            session_->waitForInput(*deadline - now());
            decodeInput();
        }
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
    ColourQuery colourQuery_;
    bool askForColours_;
    bool coloursSettled_ = false;
    TerminalTones tones_{STDOUT_FILENO, isRemoteSession(), openAudioModule};
    std::deque<Key> keys_;
    std::string deferredOutput_;
    bool finished_ = false;
};

}  // namespace

TerminalOpening openTerminalMachine() {
    if (!TerminalSession::available()) return {};
    if (!TerminalSession::prepare()) {
        return {nullptr, std::string("krombix: the terminal cannot be given back safely: ") +
                             std::strerror(errno) + "\n"};
    }
    auto session = TerminalSession::open();
    if (!session) return {};
    const ColourEnvironment environment = colourEnvironment();
    return {std::make_unique<TerminalMachine>(std::move(session), announcedColourDepth(environment),
                                              terminalCanBeAsked(environment.term)),
            {}};
}

}  // namespace krombix
