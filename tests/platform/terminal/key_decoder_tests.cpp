// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krombix {
namespace {

using std::chrono::milliseconds;

constexpr Instant kStart{milliseconds(1000)};
constexpr Instant kLater = kStart + KeyDecoder::kSequenceTimeout;

// Every key that the bytes give, once the sequence timeout has passed.
std::vector<Key> decodeAll(std::string_view bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes, kStart);
    std::vector<Key> keys;
    while (const auto key = decoder.poll(kLater)) keys.push_back(*key);
    return keys;
}

struct SequenceCase {
    const char* bytes;
    Key key;
};

// The bytes name the test, escaped.
void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.bytes));
}

class SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, GivesItsPcKey) {
    const auto& [bytes, key] = GetParam();
    EXPECT_EQ(decodeAll(bytes), std::vector<Key>{key})
        << ::testing::PrintToString(std::string(bytes));
}

INSTANTIATE_TEST_SUITE_P(CursorKeys, SequenceTest,
                         ::testing::Values(SequenceCase{"\x1b[A", extendedKey(scan::kUp)},
                                           SequenceCase{"\x1b[B", extendedKey(scan::kDown)},
                                           SequenceCase{"\x1b[C", extendedKey(scan::kRight)},
                                           SequenceCase{"\x1b[D", extendedKey(scan::kLeft)},
                                           SequenceCase{"\x1bOA", extendedKey(scan::kUp)},
                                           SequenceCase{"\x1bOD", extendedKey(scan::kLeft)},
                                           SequenceCase{"\x1b[H", extendedKey(scan::kHome)},
                                           SequenceCase{"\x1b[F", extendedKey(scan::kEnd)},
                                           SequenceCase{"\x1bOH", extendedKey(scan::kHome)},
                                           SequenceCase{"\x1bOF", extendedKey(scan::kEnd)},
                                           SequenceCase{"\x1b[1~", extendedKey(scan::kHome)},
                                           SequenceCase{"\x1b[4~", extendedKey(scan::kEnd)},
                                           SequenceCase{"\x1b[7~", extendedKey(scan::kHome)},
                                           SequenceCase{"\x1b[8~", extendedKey(scan::kEnd)},
                                           SequenceCase{"\x1b[2~", extendedKey(scan::kInsert)},
                                           SequenceCase{"\x1b[3~", extendedKey(scan::kDelete)},
                                           SequenceCase{"\x1b[5~", extendedKey(scan::kPageUp)},
                                           SequenceCase{"\x1b[6~", extendedKey(scan::kPageDown)}));

INSTANTIATE_TEST_SUITE_P(ModifiedKeys, SequenceTest,
                         ::testing::Values(SequenceCase{"\x1b[1;5D", extendedKey(scan::kCtrlLeft)},
                                           SequenceCase{"\x1b[1;5C", extendedKey(scan::kCtrlRight)},
                                           SequenceCase{"\x1b[1;5F", extendedKey(scan::kCtrlEnd)},
                                           SequenceCase{"\x1b[4;5~", extendedKey(scan::kCtrlEnd)},
                                           SequenceCase{"\x1b[8^", extendedKey(scan::kCtrlEnd)},
                                           SequenceCase{"\x1b[5D", extendedKey(scan::kCtrlLeft)},
                                           SequenceCase{"\x1bOd", extendedKey(scan::kCtrlLeft)},
                                           SequenceCase{"\x1bOc", extendedKey(scan::kCtrlRight)},
                                           SequenceCase{"\x1b[1;2A", extendedKey(scan::kUp)},
                                           SequenceCase{"\x1b[a", extendedKey(scan::kUp)},
                                           SequenceCase{"\x1b[2$", extendedKey(scan::kInsert)},
                                           SequenceCase{"\x1b[3;5~", extendedKey(147)},
                                           SequenceCase{"\x1b[1;3C", extendedKey(157)},
                                           SequenceCase{"\x1b[Z", extendedKey(15)}));

INSTANTIATE_TEST_SUITE_P(FunctionKeys, SequenceTest,
                         ::testing::Values(SequenceCase{"\x1bOP", extendedKey(scan::kF1)},
                                           SequenceCase{"\x1bOS", extendedKey(62)},
                                           SequenceCase{"\x1b[11~", extendedKey(scan::kF1)},
                                           SequenceCase{"\x1b[15~", extendedKey(63)},
                                           SequenceCase{"\x1b[17~", extendedKey(64)},
                                           SequenceCase{"\x1b[21~", extendedKey(68)},
                                           SequenceCase{"\x1b[23~", extendedKey(scan::kF11)},
                                           SequenceCase{"\x1b[24~", extendedKey(scan::kF12)},
                                           SequenceCase{"\x1b[[A", extendedKey(scan::kF1)},
                                           SequenceCase{"\x1b[[E", extendedKey(63)},
                                           SequenceCase{"\x1b[1;2P", extendedKey(84)},
                                           SequenceCase{"\x1b[15;5~", extendedKey(98)}));

INSTANTIATE_TEST_SUITE_P(
    SingleBytes, SequenceTest,
    ::testing::Values(SequenceCase{"\r", ordinaryKey(13)}, SequenceCase{"\n", ordinaryKey(13)},
                      SequenceCase{"\x7f", ordinaryKey(8)}, SequenceCase{"\b", ordinaryKey(8)},
                      SequenceCase{"\t", ordinaryKey(9)}, SequenceCase{"\x03", ordinaryKey(3)},
                      SequenceCase{"\x01", ordinaryKey(1)}, SequenceCase{"\x1a", ordinaryKey(26)},
                      SequenceCase{"0", ordinaryKey('0')}, SequenceCase{"\x1b", ordinaryKey(27)},
                      SequenceCase{"\xc3\xa9", ordinaryKey(0x82)},
                      SequenceCase{"\xe2\x96\x91", ordinaryKey(0xB0)},
                      SequenceCase{"\x1bx", extendedKey(45)}));

TEST(KeyDecoderTest, NulIsCtrlSpaceNotBreak) {
    const std::vector<Key> keys = decodeAll(std::string_view("\0", 1));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_NE(keys[0], extendedKey(scan::kBreak));
}

TEST(KeyDecoderTest, UnknownSequencesAreSwallowedWhole) {
    EXPECT_EQ(decodeAll("\x1b[99~a\x1b[?1;2cb\x1b[<0;3;4Mc\x1bOXd\x1b[1;5Ee\x1b[2 qf"),
              (std::vector<Key>{ordinaryKey('a'), ordinaryKey('b'), ordinaryKey('c'),
                                ordinaryKey('d'), ordinaryKey('e'), ordinaryKey('f')}));
}

// So that a typed name holding one is refused instead of naming another file.
TEST(KeyDecoderTest, CharactersThatCodePage437LacksAndBytesThatAreNoUtf8GiveQuestionMarks) {
    const Key q = ordinaryKey('?');
    // €, an emoji, a bad lead byte, a sequence cut short by a letter, an overlong slash (its
    // lead byte, then its lone continuation byte), a sequence cut short at the end.
    EXPECT_EQ(decodeAll("a\xe2\x82\xac"
                        "b\xf0\x9f\x98\x80"
                        "c\xff\xc3"
                        "d\xc0\xaf"
                        "e\xe6\x97"),
              (std::vector<Key>{ordinaryKey('a'), q, ordinaryKey('b'), q, ordinaryKey('c'), q, q,
                                ordinaryKey('d'), q, q, ordinaryKey('e'), q}));
    // 日本: one mark for each character.
    EXPECT_EQ(decodeAll("\xe6\x97\xa5\xe6\x9c\xac.map"),
              (std::vector<Key>{q, q, ordinaryKey('.'), ordinaryKey('m'), ordinaryKey('a'),
                                ordinaryKey('p')}));
}

TEST(KeyDecoderTest, SeveralKeysInOneReadComeInOrder) {
    EXPECT_EQ(decodeAll("\x1b[A\x1b[B1\r"),
              (std::vector<Key>{extendedKey(scan::kUp), extendedKey(scan::kDown), ordinaryKey('1'),
                                ordinaryKey(13)}));
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsOneKey) {
    const std::string bytes = "\x1b[1;5D";
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        KeyDecoder decoder;
        decoder.feed(bytes.substr(0, split), kStart);
        EXPECT_EQ(decoder.poll(kStart + milliseconds(10)), std::nullopt) << split;
        decoder.feed(bytes.substr(split), kStart + milliseconds(20));
        EXPECT_EQ(decoder.poll(kStart + milliseconds(20)), extendedKey(scan::kCtrlLeft)) << split;
        EXPECT_EQ(decoder.poll(kLater + milliseconds(100)), std::nullopt);
    }
}

TEST(KeyDecoderTest, Utf8SplitAcrossReadsIsOneCharacter) {
    KeyDecoder decoder;
    decoder.feed("\xc3", kStart);
    EXPECT_EQ(decoder.poll(kStart), std::nullopt);
    decoder.feed("\xa9", kStart + milliseconds(5));
    EXPECT_EQ(decoder.poll(kStart + milliseconds(5)), ordinaryKey(0x82));
}

TEST(KeyDecoderTest, LoneEscWaitsForTheTimeoutThenIsEsc) {
    KeyDecoder decoder;
    decoder.feed("\x1b", kStart);
    EXPECT_EQ(decoder.sequenceDeadline(), kLater);
    EXPECT_EQ(decoder.poll(kLater - milliseconds(1)), std::nullopt);
    EXPECT_EQ(decoder.poll(kLater), ordinaryKey(27));
    EXPECT_EQ(decoder.sequenceDeadline(), std::nullopt);
}

TEST(KeyDecoderTest, EscFollowedWithinTheTimeoutStartsASequence) {
    KeyDecoder decoder;
    decoder.feed("\x1b", kStart);
    EXPECT_EQ(decoder.poll(kStart + milliseconds(30)), std::nullopt);
    decoder.feed("[A", kStart + milliseconds(40));
    EXPECT_EQ(decoder.poll(kStart + milliseconds(40)), extendedKey(scan::kUp));
    EXPECT_EQ(decoder.poll(kLater + milliseconds(100)), std::nullopt);
}

TEST(KeyDecoderTest, EscBeforeAnotherEscOrEnterIsAKeyOfItsOwn) {
    EXPECT_EQ(decodeAll("\x1b\x1b[A"), (std::vector<Key>{ordinaryKey(27), extendedKey(scan::kUp)}));
    EXPECT_EQ(decodeAll("\x1b\r"), (std::vector<Key>{ordinaryKey(27), ordinaryKey(13)}));
}

TEST(KeyDecoderTest, UnfinishedSequenceIsDroppedAfterTheTimeout) {
    KeyDecoder decoder;
    decoder.feed("\x1b[1;", kStart);
    EXPECT_EQ(decoder.poll(kStart + milliseconds(10)), std::nullopt);
    EXPECT_EQ(decoder.poll(kLater), std::nullopt);
    decoder.feed("A", kLater);
    EXPECT_EQ(decoder.poll(kLater), ordinaryKey('A'));
}

TEST(KeyDecoderTest, EndlessSequenceIsNotHeldForever) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(200, '1') + "~x", kStart);
    EXPECT_EQ(decoder.poll(kStart), ordinaryKey('x'));
}

// The terminal's answers to the colour query, awaited until kRepliesDue, with keys typed around
// them.
constexpr Instant kRepliesDue = kStart + milliseconds(500);
const std::string kStatus = "\x1bP1$r0;38:2::12:34:56m\x1b\\";
// A VT101's attributes: the 0 in them would open the zero-out question as a key.
const std::string kAttributes = "\x1b[?1;0c";

KeyDecoder awaitingDecoder() {
    KeyDecoder decoder;
    decoder.awaitReplies(kRepliesDue);
    return decoder;
}

std::vector<Key> pollAll(KeyDecoder& decoder, Instant now) {
    std::vector<Key> keys;
    while (const auto key = decoder.poll(now)) keys.push_back(*key);
    return keys;
}

TEST(KeyDecoderReplies, AreSetAsideWholeAndNeverBecomeKeys) {
    KeyDecoder decoder = awaitingDecoder();
    decoder.feed("a" + kStatus + "b" + kAttributes + "\x1b[A", kStart);
    EXPECT_EQ(pollAll(decoder, kStart),
              (std::vector<Key>{ordinaryKey('a'), ordinaryKey('b'), extendedKey(scan::kUp)}));
    EXPECT_EQ(decoder.takeReply(), kStatus);
    EXPECT_EQ(decoder.takeReply(), kAttributes);
    EXPECT_EQ(decoder.takeReply(), std::nullopt);
}

// A slow link splits an answer anywhere, for longer than a key's sequence may take.
TEST(KeyDecoderReplies, SplitAnswerHoldsTheKeysUntilItEnds) {
    for (const std::string& answer : {kStatus, kAttributes}) {
        for (std::size_t split = 1; split < answer.size(); ++split) {
            KeyDecoder decoder = awaitingDecoder();
            decoder.feed(answer.substr(0, split), kStart);
            EXPECT_EQ(decoder.poll(kStart + milliseconds(80)), std::nullopt) << answer << split;
            EXPECT_EQ(decoder.sequenceDeadline(), kRepliesDue) << "held until the deadline";
            decoder.feed(answer.substr(split) + "x", kStart + milliseconds(80));
            EXPECT_EQ(pollAll(decoder, kStart + milliseconds(80)),
                      std::vector<Key>{ordinaryKey('x')})
                << ::testing::PrintToString(answer) << " split at " << split;
            EXPECT_EQ(decoder.takeReply(), answer) << split;
        }
    }
}

TEST(KeyDecoderReplies, AnswerUnfinishedAtTheDeadlineIsDroppedAndTypingGoesOn) {
    for (const char* unfinished : {"\x1bP1$r0m", "\x1b[?1;0"}) {
        KeyDecoder decoder = awaitingDecoder();
        decoder.feed(unfinished, kStart);
        EXPECT_EQ(decoder.poll(kRepliesDue - milliseconds(1)), std::nullopt);
        EXPECT_EQ(decoder.poll(kRepliesDue), std::nullopt) << unfinished;
        EXPECT_EQ(decoder.sequenceDeadline(), std::nullopt);
        EXPECT_EQ(decoder.takeReply(), std::nullopt);
        decoder.feed("y", kRepliesDue);
        EXPECT_EQ(decoder.poll(kRepliesDue), ordinaryKey('y'));
    }
    // What could begin an answer but is a key gives its key at the deadline.
    KeyDecoder decoder = awaitingDecoder();
    decoder.feed("\x1b", kStart);
    EXPECT_EQ(decoder.poll(kLater), std::nullopt);
    EXPECT_EQ(decoder.poll(kRepliesDue), ordinaryKey(27));
    // A key's sequence inside a string cuts it short and is decoded itself.
    KeyDecoder cut = awaitingDecoder();
    cut.feed("\x1bP1$\x1b[Az", kStart);
    EXPECT_EQ(pollAll(cut, kStart), (std::vector<Key>{extendedKey(scan::kUp), ordinaryKey('z')}));
}

// Once the attributes have come or the deadline has passed, and when nothing was asked, what a
// user types or pastes is keys, however much follows at once; past the deadline, only a whole
// late answer is not.
TEST(KeyDecoderReplies, AfterTheAttributesOrTheDeadlineNothingIsAnAnswer) {
    const std::vector<Key> altPThenAb{extendedKey(25), ordinaryKey('a'), ordinaryKey('b')};
    KeyDecoder answered = awaitingDecoder();
    answered.feed(kAttributes + "\x1bPab", kStart);
    EXPECT_EQ(pollAll(answered, kStart), altPThenAb);
    EXPECT_EQ(answered.takeReply(), kAttributes);

    KeyDecoder expired = awaitingDecoder();
    expired.feed("\x1bPab\x1b[?62c", kRepliesDue);
    EXPECT_EQ(pollAll(expired, kRepliesDue), altPThenAb);
    EXPECT_EQ(expired.takeReply(), std::nullopt);

    KeyDecoder unasked;
    unasked.feed("\x1bP1$r0m", kStart);
    EXPECT_EQ(pollAll(unasked, kStart),
              (std::vector<Key>{extendedKey(25), ordinaryKey('1'), ordinaryKey('$'),
                                ordinaryKey('r'), ordinaryKey('0'), ordinaryKey('m')}));
    EXPECT_EQ(decodeAll("\x1bP"), std::vector<Key>{extendedKey(25)});
}

// Past the deadline, the attributes not yet come: a slow link's answers may still arrive.
constexpr Instant kLate = kRepliesDue + milliseconds(700);
constexpr Key kAltP = extendedKey(25);

KeyDecoder lateDecoder() {
    KeyDecoder decoder = awaitingDecoder();
    EXPECT_EQ(decoder.poll(kRepliesDue), std::nullopt);
    return decoder;
}

TEST(KeyDecoderLateReplies, AreSwallowedWholeHoweverSplit) {
    const std::string late = kStatus + kAttributes;
    for (std::size_t split = 2; split < late.size(); ++split) {
        // A lone ESC is the Esc key as quickly as ever.
        if (split == kStatus.size() + 1) continue;
        KeyDecoder decoder = lateDecoder();
        decoder.feed("a" + late.substr(0, split), kLate);
        EXPECT_EQ(pollAll(decoder, kLate + milliseconds(80)), std::vector<Key>{ordinaryKey('a')})
            << "split at " << split;
        decoder.feed(late.substr(split) + "b", kLate + milliseconds(80));
        EXPECT_EQ(pollAll(decoder, kLate + milliseconds(80)), std::vector<Key>{ordinaryKey('b')})
            << "split at " << split;
        EXPECT_EQ(decoder.takeReply(), std::nullopt) << "the colours are settled without it";
    }
    KeyDecoder refused = lateDecoder();
    refused.feed("\x1bP0$r\x1b\\c", kLate);
    EXPECT_EQ(pollAll(refused, kLate), std::vector<Key>{ordinaryKey('c')});
}

TEST(KeyDecoderLateReplies, LeaveWhatIsNoWholeAnswerToTheKeys) {
    KeyDecoder typed = lateDecoder();
    typed.feed("\x1bPab\x1bP1x", kLate);
    EXPECT_EQ(pollAll(typed, kLate), (std::vector<Key>{kAltP, ordinaryKey('a'), ordinaryKey('b'),
                                                       kAltP, ordinaryKey('1'), ordinaryKey('x')}));

    // A lone Alt+P, and an answer's beginning that stops coming, once the pause is over.
    const Instant paused = kLate + KeyDecoder::kLateAnswerPause;
    KeyDecoder lone = lateDecoder();
    lone.feed("\x1bP", kLate);
    EXPECT_EQ(lone.poll(kLate + milliseconds(80)), std::nullopt);
    EXPECT_EQ(lone.sequenceDeadline(), paused);
    EXPECT_EQ(lone.poll(paused), kAltP);
    KeyDecoder stopped = lateDecoder();
    stopped.feed("\x1bP1$r0", kLate);
    EXPECT_EQ(pollAll(stopped, paused - milliseconds(1)), std::vector<Key>{});
    EXPECT_EQ(pollAll(stopped, paused), (std::vector<Key>{kAltP, ordinaryKey('1'), ordinaryKey('$'),
                                                          ordinaryKey('r'), ordinaryKey('0')}));

    KeyDecoder escape = lateDecoder();
    escape.feed("\x1b", kLate);
    EXPECT_EQ(escape.poll(kLate + KeyDecoder::kSequenceTimeout), ordinaryKey(27));
}

TEST(KeyDecoderLateReplies, EndWithTheAttributes) {
    KeyDecoder decoder = lateDecoder();
    decoder.feed(kAttributes + "\x1bP", kLate);
    EXPECT_EQ(pollAll(decoder, kLate), std::vector<Key>{kAltP});
}

}  // namespace
}  // namespace krombix
