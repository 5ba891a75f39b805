// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace krombix {

// Turns what a terminal sends for key presses (xterm, VT220, rxvt and Linux console sequences,
// control bytes, UTF-8) into PC keys. While the terminal has been asked something, its answers
// (device control strings, ESC P ... ESC \, and the device attributes, ESC [ ? ... c) are no
// keys: they are set aside whole for the caller. Pure: the caller hands in bytes and the time.
class KeyDecoder {
public:
    // How long the bytes of a sequence may take to arrive; an ESC with nothing after it for this
    // long is the Esc key.
    static constexpr Instant kSequenceTimeout = std::chrono::milliseconds(50);

    // Answers are awaited until the deadline, or until the device attributes come, which end
    // every query. Meanwhile the beginning of an answer (ESC, ESC [, ESC [ ?, ESC P) holds the
    // bytes after it, however slowly the rest arrives, until the answer ends or the deadline
    // passes; an answer still unfinished then is dropped (a lone ESC or ESC [ is the key it
    // stands for). When nothing was asked, nothing is an answer: ESC P is Alt+P, ESC [ ? a
    // sequence.
    //
    // Past the deadline and until the attributes have come, an answer may still arrive late
    // (a slow link): a whole one (ESC P 0|1 $ r ... ESC backslash, ESC [ ? ... c) is swallowed.
    // Its beginning (ESC [, ESC P and what follows in an answer's form) is held while each next
    // byte comes within kLateAnswerPause; bytes that leave the form, or that stop coming, are
    // keys as ever, so a lone Alt+P typed then comes after that pause. A lone ESC is not held
    // longer than any key's sequence, so that Esc stays quick.
    static constexpr Instant kLateAnswerPause = std::chrono::milliseconds(500);
    void awaitReplies(Instant deadline);
    void feed(std::string_view bytes, Instant now);
    // The oldest complete key. Sequences that stand for no PC key are swallowed whole; a character
    // that code page 437 lacks, and bytes that are no UTF-8, give '?'.
    std::optional<Key> poll(Instant now);
    // When the bytes held back as an unfinished sequence or answer will be taken as they are, if
    // any are.
    std::optional<Instant> sequenceDeadline() const;
    // The oldest answer set aside by `poll`, with its introducer and terminator. Late ones are
    // not set aside: what they tell has been settled without them.
    std::optional<std::string> takeReply();

private:
    // How the bytes in front are read as to answers.
    enum class Replies {
        None,      // no answer is awaited
        Awaited,   // an answer's beginning waits for its end
        LastCall,  // the deadline has passed over an answer held: complete or dropped now
        Late,      // past the deadline, the attributes still to come, the bytes in front fresh
    };

    struct Step {
        std::size_t consumed = 0;  // 0: wait for more bytes
        std::optional<Key> key;
        bool reply = false;  // the consumed bytes are an answer of the terminal
        bool held = false;   // waiting as the beginning of an awaited answer
    };
    static const Step kHeld;

    Replies repliesAt(Instant now) const;
    Step decodeFront(bool timedOut, Replies replies) const;
    Step decodeEscape(bool timedOut, Replies replies) const;
    Step decodeSequence(std::size_t start, char introducer, bool timedOut, Replies replies) const;
    Step decodeLinuxFunctionKey(bool timedOut) const;
    Step decodeControlString(bool timedOut, Replies replies) const;
    Step decodeLateStatusAnswer() const;
    Step decodeUtf8(bool timedOut) const;
    void takeAnswer(std::size_t length, Replies replies);

    std::string pending_;
    std::deque<std::string> replies_;
    Instant lastArrival_{0};
    std::optional<Instant> repliesDue_;
    bool attributesToCome_ = false;  // asked, and the device attributes have not come yet
    bool holding_ = false;           // the bytes in front are held as an awaited answer's beginning
};

}  // namespace krombix
