// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/key_decoder.h"

#include "platform/terminal/sequence_keys.h"
#include "services/cp437.h"
#include "services/utf8.h"

namespace krombix {

namespace {

constexpr char kEsc = '\x1b';
// No key sends a longer sequence; a longer one is swallowed, and one that never ends is dropped
// once it outgrows the limit for unfinished ones.
constexpr std::size_t kLongestKeySequence = 32;
constexpr std::size_t kLongestUnfinishedSequence = 4096;
// Answers beyond these are dropped, oldest first, should nobody take them.
constexpr std::size_t kMostReplies = 16;

std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

Key keyOfByte(std::uint8_t byte) {
    switch (byte) {
        case 0:
            return extendedKey(3);  // Ctrl+Space, as the PC reports Ctrl+@
        case '\n':
            return ordinaryKey(13);
        case 127:
            return ordinaryKey(8);
        default:
            return ordinaryKey(byte);
    }
}

bool isParameterByte(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediateByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool isFinalByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

enum class Form { Leaves, Begins, Whole };

// How far the bytes are a status answer, ESC P 0|1 $ r <printable text> ESC backslash, and its
// length when whole.
std::pair<Form, std::size_t> statusAnswerForm(std::string_view bytes) {
    constexpr std::string_view kStart = "\x1bP?$r";  // '?': the answer's 0 or 1
    for (std::size_t index = 0; index < kStart.size(); ++index) {
        if (index == bytes.size()) return {Form::Begins, 0};
        const char wanted = kStart[index];
        const bool fits =
            wanted == '?' ? bytes[index] == '0' || bytes[index] == '1' : bytes[index] == wanted;
        if (!fits) return {Form::Leaves, 0};
    }
    for (std::size_t index = kStart.size(); index < bytes.size(); ++index) {
        if (bytes[index] == kEsc) {
            if (index + 1 == bytes.size()) break;
            return bytes[index + 1] == '\\' ? std::pair{Form::Whole, index + 2}
                                            : std::pair{Form::Leaves, std::size_t{0}};
        }
        const std::uint8_t byte = byteAt(bytes, index);
        if (byte < 0x20 || byte > 0x7E) return {Form::Leaves, 0};
    }
    return {Form::Begins, 0};
}

}  // namespace

// Waiting for the rest of an awaited answer, however long it takes until the deadline.
const KeyDecoder::Step KeyDecoder::kHeld{0, std::nullopt, false, true};

void KeyDecoder::awaitReplies(Instant deadline) {
    repliesDue_ = deadline;
    attributesToCome_ = true;
}

void KeyDecoder::feed(std::string_view bytes, Instant now) {
    if (bytes.empty()) return;
    pending_.append(bytes);
    lastArrival_ = now;
}

KeyDecoder::Replies KeyDecoder::repliesAt(Instant now) const {
    if (repliesDue_ && now < *repliesDue_) return Replies::Awaited;
    if (repliesDue_ && holding_) return Replies::LastCall;
    const bool fresh = now - lastArrival_ < kLateAnswerPause;
    return attributesToCome_ && fresh ? Replies::Late : Replies::None;
}

std::optional<Key> KeyDecoder::poll(Instant now) {
    const bool timedOut = now - lastArrival_ >= kSequenceTimeout;
    Replies replies = repliesAt(now);
    if (replies != Replies::Awaited) repliesDue_.reset();
    holding_ = false;
    while (!pending_.empty()) {
        const Step step = decodeFront(timedOut, replies);
        if (step.consumed == 0) {
            holding_ = step.held;
            return std::nullopt;
        }
        if (step.reply) takeAnswer(step.consumed, replies);
        pending_.erase(0, step.consumed);
        // The last call is for the answer held, not for what came after it; the attributes end
        // the wait for answers.
        replies = repliesAt(now);
        if (step.key) return step.key;
    }
    return std::nullopt;
}

std::optional<Instant> KeyDecoder::sequenceDeadline() const {
    if (pending_.empty()) return std::nullopt;
    if (holding_) return repliesDue_ ? *repliesDue_ : lastArrival_ + kLateAnswerPause;
    return lastArrival_ + kSequenceTimeout;
}

std::optional<std::string> KeyDecoder::takeReply() {
    if (replies_.empty()) return std::nullopt;
    std::string reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

void KeyDecoder::takeAnswer(std::size_t length, Replies replies) {
    if (replies != Replies::Late) {
        if (replies_.size() == kMostReplies) replies_.pop_front();
        replies_.push_back(pending_.substr(0, length));
    }
    if (pending_[1] == '[') {
        repliesDue_.reset();
        attributesToCome_ = false;
    }
}

KeyDecoder::Step KeyDecoder::decodeFront(bool timedOut, Replies replies) const {
    const std::uint8_t first = byteAt(pending_, 0);
    if (first == kEsc) return decodeEscape(timedOut, replies);
    if (first >= 0x80) return decodeUtf8(timedOut);
    return {1, keyOfByte(first)};
}

KeyDecoder::Step KeyDecoder::decodeEscape(bool timedOut, Replies replies) const {
    if (pending_.size() == 1) {
        if (replies == Replies::Awaited) return kHeld;
        return timedOut ? Step{1, ordinaryKey(27)} : Step{};
    }
    const char second = pending_[1];
    if (second == '[' || second == 'O') return decodeSequence(2, second, timedOut, replies);
    if (second == 'P' && replies == Replies::Late) return decodeLateStatusAnswer();
    if (second == 'P' && replies != Replies::None) return decodeControlString(timedOut, replies);
    const auto byte = static_cast<std::uint8_t>(second);
    if (byte >= 0x20 && byte < 0x7F) return {2, keyOfAltCharacter(second)};
    // ESC before another ESC, a control byte or UTF-8 is an Esc key of its own.
    return {1, ordinaryKey(27)};
}

KeyDecoder::Step KeyDecoder::decodeSequence(std::size_t start, char introducer, bool timedOut,
                                            Replies replies) const {
    const bool awaited = replies == Replies::Awaited || replies == Replies::Late;
    if (pending_.size() == start) {
        if (introducer == '[' && awaited) return kHeld;
        // ESC [ or ESC O that stays alone is Alt with that key.
        return timedOut ? Step{start, keyOfAltCharacter(introducer)} : Step{};
    }
    if (introducer == '[' && pending_[start] == '[') return decodeLinuxFunctionKey(timedOut);

    const bool answer = replies != Replies::None && introducer == '[' && pending_[start] == '?';
    std::size_t index = start;
    bool intermediates = false;
    while (index < pending_.size()) {
        const std::uint8_t byte = byteAt(pending_, index);
        // rxvt ends its Shift sequences with "$", which is no final byte elsewhere.
        const bool rxvtShift = byte == '$' && introducer == '[' && !intermediates;
        if (isFinalByte(byte) || rxvtShift) {
            if (answer && byte == 'c' && !intermediates) return {index + 1, std::nullopt, true};
            if (intermediates || index >= kLongestKeySequence) return {index + 1, std::nullopt};
            const std::string_view parameters(pending_.data() + start, index - start);
            const char finalByte = static_cast<char>(byte);
            return {index + 1, introducer == '[' ? keyOfControlSequence(parameters, finalByte)
                                                 : keyOfShiftedSequence(parameters, finalByte)};
        }
        if (isIntermediateByte(byte)) {
            intermediates = true;
        } else if (!isParameterByte(byte) || intermediates) {
            // A byte that cannot stand in a sequence cuts it short; it is decoded on its own.
            return {index, std::nullopt};
        }
        ++index;
    }
    const bool outgrown = pending_.size() > kLongestUnfinishedSequence;
    if (answer && awaited && !outgrown) return kHeld;
    const bool givenUp = timedOut || answer || outgrown;
    return givenUp ? Step{pending_.size(), std::nullopt} : Step{};
}

KeyDecoder::Step KeyDecoder::decodeLinuxFunctionKey(bool timedOut) const {
    if (pending_.size() < 4) return timedOut ? Step{pending_.size(), std::nullopt} : Step{};
    const std::uint8_t finalByte = byteAt(pending_, 3);
    if (!isFinalByte(finalByte)) return {3, std::nullopt};
    return {4, keyOfLinuxFunctionKey(static_cast<char>(finalByte))};
}

// ESC P opens a device control string, which ends at ESC backslash; alone, it is Alt+P.
KeyDecoder::Step KeyDecoder::decodeControlString(bool timedOut, Replies replies) const {
    for (std::size_t index = 2; index < pending_.size(); ++index) {
        if (pending_[index] != kEsc) continue;
        if (index + 1 == pending_.size()) break;
        if (pending_[index + 1] == '\\') return {index + 2, std::nullopt, true};
        // Another sequence cuts the string short; it is decoded on its own.
        return {index, std::nullopt};
    }
    const bool awaited = replies == Replies::Awaited;
    if (pending_.size() == 2) {
        if (awaited) return kHeld;
        return timedOut ? Step{2, keyOfAltCharacter('P')} : Step{};
    }
    if (awaited && pending_.size() <= kLongestUnfinishedSequence) return kHeld;
    // Past the deadline, or too long to be an answer: dropped.
    return {pending_.size(), std::nullopt};
}

// Only a whole answer is swallowed; anything else beginning with ESC P is Alt+P and what follows.
KeyDecoder::Step KeyDecoder::decodeLateStatusAnswer() const {
    const auto [form, length] = statusAnswerForm(pending_);
    if (form == Form::Whole) return {length, std::nullopt, true};
    if (form == Form::Begins && pending_.size() <= kLongestUnfinishedSequence) return kHeld;
    return {2, keyOfAltCharacter('P')};
}

KeyDecoder::Step KeyDecoder::decodeUtf8(bool timedOut) const {
    const Utf8Character character = takeUtf8Character(pending_);
    std::size_t length = character.length;
    if (length == 0) {
        if (!timedOut) return {};
        length = pending_.size();  // the rest of it never came
    }
    return {length, ordinaryKey(toCp437OrQuestionMark(character.codePoint.value_or(U'?')))};
}

}  // namespace krombix
