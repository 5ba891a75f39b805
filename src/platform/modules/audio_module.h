// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <memory>

#include "machine/machine.h"

namespace krombix {

// Tones on an audio device, as the audio module plays them.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    virtual void startTone(int frequency, Instant duration) = 0;
    virtual void stopTone() = 0;
    // Lets what is still sounding play out, for at most `limit`.
    virtual void drain(std::chrono::milliseconds limit) = 0;
};

}  // namespace krombix

// The entry point that the audio module exports: the default audio device, or null when none
// opens.
extern "C" krombix::ToneOutput* krombixOpenAudio();

namespace krombix {

inline constexpr const char* kAudioModuleName = "krombix-audio.so";

// Loads the audio module (and SDL with it) and opens the default audio device; nothing when the
// module is missing or no device opens.
std::unique_ptr<ToneOutput> openAudioModule();

}  // namespace krombix
