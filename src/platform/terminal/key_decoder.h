// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace krombix {

// Turns what a terminal sends for key presses (xterm, VT220, rxvt and Linux console sequences,
// control bytes, UTF-8) into PC keys. The terminal's answers to queries (device control strings,
// ESC P ... ESC \, and the device attributes, ESC [ ? ... c) are no keys: they are set aside
// whole for the caller. Pure: the caller hands in bytes and the time.
class KeyDecoder {
public:
    // How long the bytes of a sequence may take to arrive; an ESC with nothing after it for this
    // long is the Esc key.
    static constexpr Instant kSequenceTimeout = std::chrono::milliseconds(50);

    void feed(std::string_view bytes, Instant now);
    // The oldest complete key. Sequences that stand for no PC key are swallowed whole; a character
    // that code page 437 lacks, and bytes that are no UTF-8, give '?'.
    std::optional<Key> poll(Instant now);
    // When the bytes held back as an unfinished sequence will be taken as they are, if any are.
    std::optional<Instant> sequenceDeadline() const;
    // The oldest answer set aside by `poll`, with its introducer and terminator.
    std::optional<std::string> takeReply();

private:
    struct Step {
        std::size_t consumed = 0;  // 0: wait for more bytes
        std::optional<Key> key;
        bool reply = false;  // the consumed bytes are an answer of the terminal
    };

    Step decodeFront(bool timedOut) const;
    Step decodeEscape(bool timedOut) const;
    Step decodeSequence(std::size_t start, char introducer, bool timedOut) const;
    Step decodeLinuxFunctionKey(bool timedOut) const;
    Step decodeControlString(bool timedOut) const;
    Step decodeUtf8(bool timedOut) const;

    std::string pending_;
    std::deque<std::string> replies_;
    Instant lastArrival_{0};
};

}  // namespace krombix
