// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL_audio.h>

#include <chrono>
#include <memory>

#include "machine/machine.h"
#include "platform/sdl/tone_synth.h"

namespace krombix {

// The speaker: a mono audio device fed with the tone generator from SDL's audio thread.
class SdlAudio {
public:
    // The console beep: a short, fairly high tone.
    static constexpr int kBeepFrequency = 800;
    static constexpr std::chrono::milliseconds kBeepLength{125};

    // Nothing when no audio device opens; the caller then keeps the same timing in silence.
    // Any thread may call it: the device is opened on a thread of SDL's own, since SDL frees
    // what it keeps for a thread (the text of its last error) only when one of its own ends.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void startTone(int frequency, Instant duration);
    void stopTone();
    void beep();
    // Lets what is still sounding play out, for at most `limit`.
    void drain(std::chrono::milliseconds limit);

private:
    SdlAudio() = default;
    static std::unique_ptr<SdlAudio> openOnThisThread();
    static void fill(void* self, Uint8* stream, int length);
    std::int64_t samplesFor(Instant duration) const;

    SDL_AudioDeviceID device_ = 0;
    ToneSynth synth_{48000};
};

}  // namespace krombix
