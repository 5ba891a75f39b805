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

// The terminal's answers to the colour query, with keys typed around them.
TEST(KeyDecoderReplies, AreSetAsideWholeAndNeverBecomeKeys) {
    const std::string status = "\x1bP1$r0;38:2::12:34:56m\x1b\\";
    const std::string attributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
    KeyDecoder decoder;
    decoder.feed("a" + status + "b" + attributes + "\x1b[A", kStart);
    std::vector<Key> keys;
    while (const auto key = decoder.poll(kStart)) keys.push_back(*key);
    EXPECT_EQ(keys, (std::vector<Key>{ordinaryKey('a'), ordinaryKey('b'), extendedKey(scan::kUp)}));
    EXPECT_EQ(decoder.takeReply(), status);
    EXPECT_EQ(decoder.takeReply(), attributes);
    EXPECT_EQ(decoder.takeReply(), std::nullopt);
}

TEST(KeyDecoderReplies, SplitAcrossReadsIsOneReply) {
    const std::string status = "\x1bP1$r38;2;12;34;56m\x1b\\";
    for (std::size_t split = 1; split < status.size(); ++split) {
        KeyDecoder decoder;
        decoder.feed(status.substr(0, split), kStart);
        EXPECT_EQ(decoder.poll(kStart + milliseconds(10)), std::nullopt) << split;
        decoder.feed(status.substr(split) + "x", kStart + milliseconds(20));
        EXPECT_EQ(decoder.poll(kStart + milliseconds(20)), ordinaryKey('x')) << split;
        EXPECT_EQ(decoder.takeReply(), status) << split;
    }
}

TEST(KeyDecoderReplies, AloneEscPIsAltPAndAnUnendedStringIsDropped) {
    EXPECT_EQ(decodeAll("\x1bP"), std::vector<Key>{extendedKey(25)});

    KeyDecoder decoder;
    decoder.feed("\x1bP1$r0m", kStart);
    EXPECT_EQ(decoder.poll(kLater), std::nullopt);
    EXPECT_EQ(decoder.takeReply(), std::nullopt);
    decoder.feed("y", kLater);
    EXPECT_EQ(decoder.poll(kLater), ordinaryKey('y')) << "typing goes on after it";
    // A key's sequence inside cuts the string short and is decoded itself.
    EXPECT_EQ(decodeAll("\x1bP1$\x1b[Az"),
              (std::vector<Key>{extendedKey(scan::kUp), ordinaryKey('z')}));
}

}  // namespace
}  // namespace krombix
