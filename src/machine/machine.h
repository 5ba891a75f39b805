// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "machine/pc_keys.h"
#include "machine/screen_image.h"
#include "services/coroutine.h"
#include "services/end_program.h"

namespace krombix {

// A key as a PC keyboard reports it. Character 0 or 224 marks an extended key, told apart by
// its scan code. Ctrl+Break arrives as character 0 with scan code 0.
struct Key {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr std::uint8_t kBreak = 0;
inline constexpr std::uint8_t kF1 = pc::functionKey(1).plain;  // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = pc::scanCodes(pc::KeyName::Home).plain;
inline constexpr std::uint8_t kUp = pc::scanCodes(pc::KeyName::Up).plain;
inline constexpr std::uint8_t kPageUp = pc::scanCodes(pc::KeyName::PageUp).plain;
inline constexpr std::uint8_t kLeft = pc::scanCodes(pc::KeyName::Left).plain;
inline constexpr std::uint8_t kRight = pc::scanCodes(pc::KeyName::Right).plain;
inline constexpr std::uint8_t kEnd = pc::scanCodes(pc::KeyName::End).plain;
inline constexpr std::uint8_t kDown = pc::scanCodes(pc::KeyName::Down).plain;
inline constexpr std::uint8_t kPageDown = pc::scanCodes(pc::KeyName::PageDown).plain;
inline constexpr std::uint8_t kInsert = pc::scanCodes(pc::KeyName::Insert).plain;
inline constexpr std::uint8_t kDelete = pc::scanCodes(pc::KeyName::Delete).plain;
inline constexpr std::uint8_t kCtrlLeft = pc::scanCodes(pc::KeyName::Left).ctrl;
inline constexpr std::uint8_t kCtrlRight = pc::scanCodes(pc::KeyName::Right).ctrl;
inline constexpr std::uint8_t kCtrlEnd = pc::scanCodes(pc::KeyName::End).ctrl;
inline constexpr std::uint8_t kF11 = pc::functionKey(11).plain;
inline constexpr std::uint8_t kF12 = pc::functionKey(12).plain;
}  // namespace scan

constexpr Key extendedKey(std::uint8_t scanCode) {
    return Key{0, scanCode};
}
constexpr Key ordinaryKey(std::uint8_t character) {
    return Key{character, 0};
}

// Time on the machine's monotonic clock, from an arbitrary origin.
using Instant = std::chrono::nanoseconds;

// The one boundary to the outside world: display, keyboard, speaker, clock, standard output.
class Machine {
public:
    virtual ~Machine() = default;

    // Whether the 640 x 480, 16-colour graphics mode can be shown.
    virtual bool hasGraphicsMode() const = 0;
    // Whether the back-end shows the screen image's pixels. One that draws the characters of the
    // cells itself says no, and the glyphs are then left out of the pixels (ScreenImage's
    // glyphOnly).
    virtual bool showsGlyphPixels() const { return true; }
    // Show the screen. Called whenever the program is about to wait for input.
    virtual void present(const ScreenImage& screen, const Damage& damage) = 0;
    // Called once as the program ends, with the screen as it was left (text mode).
    virtual void finish(const ScreenImage& screen) = 0;

    // The oldest waiting key, without waiting.
    virtual std::optional<Key> nextKey() = 0;
    // Sleep until a key may be waiting or the deadline (if any) has passed.
    virtual void waitForInput(std::optional<Instant> deadline) = 0;

    virtual Instant now() const = 0;
    virtual void sleepUntil(Instant deadline) = 0;

    // The two waits as a coroutine awaits them (`untilInput`, `untilTime`). A back-end that
    // blocks waits in the calls above and gives true. One that must return to its host to wait
    // gives false and resumes `waiter` once the wait is over.
    virtual bool startWaitForInput(std::optional<Instant> deadline,
                                   coro::coroutine_handle<> waiter) {
        (void)waiter;
        waitForInput(deadline);
        return true;
    }
    virtual bool startSleepUntil(Instant deadline, coro::coroutine_handle<> waiter) {
        (void)waiter;
        sleepUntil(deadline);
        return true;
    }

    // Whether the program has been asked from outside to end (a signal, the display gone).
    // From then on the waits return at once, and the console ends the program at the next one,
    // through its end steps.
    virtual bool endRequested() const { return false; }
    // The end steps, for a machine that must end the program inside one of its own calls, which
    // cannot return (the window's display connection lost). Nothing once the program is over.
    virtual void setEndSteps(EndSteps* steps) { (void)steps; }

    // Sound a square wave from now for the given time; it ends by itself. Frequency 0 is silence.
    virtual void startTone(int frequency, Instant duration) = 0;
    // Silence a sounding tone at once.
    virtual void stopTone() = 0;
    // The system's standard beep.
    virtual void consoleBeep() = 0;

    virtual void writeStandardOutput(std::string_view bytes) = 0;
    // The system error of the first write to standard output that failed, that of the text left
    // on the screen at the finish among them; 0 while all went out, and for a back-end whose
    // standard output is its own screen.
    virtual int standardOutputFailure() const { return 0; }
    // Whether standard input and standard output are both the console (not redirected).
    virtual bool standardStreamsAreConsole() const = 0;
};

// A wait of the machine for a coroutine: over at once on a back-end that blocks.
class MachineWait {
public:
    MachineWait(Machine& machine, std::optional<Instant> deadline, bool forInput)
        : machine_(machine), deadline_(deadline), forInput_(forInput) {}
    bool await_ready() const noexcept { return false; }
    // What the wait throws leaves at the await: not every compiler lets it out of here.
    bool await_suspend(coro::coroutine_handle<> waiter) noexcept {
        try {
            return !(forInput_ ? machine_.startWaitForInput(deadline_, waiter)
                               : machine_.startSleepUntil(deadline_.value_or(Instant{}), waiter));
        } catch (...) {
            failure_ = std::current_exception();
            return false;
        }
    }
    void await_resume() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    Machine& machine_;
    std::optional<Instant> deadline_;
    bool forInput_;
    std::exception_ptr failure_;
};

// Until a key may be waiting or the deadline (if any) has passed.
inline MachineWait untilInput(Machine& machine, std::optional<Instant> deadline = std::nullopt) {
    return MachineWait(machine, deadline, true);
}
inline MachineWait untilTime(Machine& machine, Instant deadline) {
    return MachineWait(machine, deadline, false);
}

}  // namespace krombix
