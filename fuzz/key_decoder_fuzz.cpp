// SPDX-License-Identifier: GPL-2.0-or-later
// What a terminal might send, in arbitrary pieces at arbitrary times, with its answers awaited
// or not (the first byte's lowest bit): the decoder never hangs, never asks to be woken in the
// past, and once the answers' deadline has passed and then the longest hold (a late answer's
// pause, or the sequence timeout) everything it holds comes out or is dropped.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using std::chrono::milliseconds;
    krombix::KeyDecoder decoder;
    krombix::Instant now{0};
    std::size_t keys = 0;
    std::size_t at = 0;
    const krombix::Instant repliesDue = milliseconds(500);
    if (size > 0 && (data[0] & 1) != 0) decoder.awaitReplies(repliesDue);
    // Each piece: a length byte, a delay byte in milliseconds, then the bytes.
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] % 16, size - at - 2);
        now += milliseconds(data[at + 1] % 64);
        decoder.feed({reinterpret_cast<const char*>(data + at + 2), length}, now);
        at += 2 + length;
        while (decoder.poll(now)) FUZZ_CHECK(++keys <= size);
        while (const auto reply = decoder.takeReply()) FUZZ_CHECK(reply->size() <= size);
        if (const auto deadline = decoder.sequenceDeadline()) FUZZ_CHECK(*deadline >= now);
    }
    now = std::max(now, repliesDue) +
          std::max(krombix::KeyDecoder::kSequenceTimeout, krombix::KeyDecoder::kLateAnswerPause);
    while (decoder.poll(now)) FUZZ_CHECK(++keys <= size);
    FUZZ_CHECK(!decoder.sequenceDeadline());
    return 0;
}
