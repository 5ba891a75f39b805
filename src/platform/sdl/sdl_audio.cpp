// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "machine/speaker_pitch.h"

namespace krombix {

namespace {

// Locks the device so that the callback does not run while the generator changes.
class AudioLock {
public:
    explicit AudioLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~AudioLock() { SDL_UnlockAudioDevice(device_); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    std::unique_ptr<SdlAudio> audio;
    auto openInto = [](void* opened) {
        *static_cast<std::unique_ptr<SdlAudio>*>(opened) = openOnThisThread();
        return 0;
    };
    SDL_Thread* opening = SDL_CreateThread(openInto, "krombix-audio-open", &audio);
    if (opening == nullptr) return nullptr;
    SDL_WaitThread(opening, nullptr);
    return audio;
}

std::unique_ptr<SdlAudio> SdlAudio::openOnThisThread() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // 10 ms a buffer: tones start late by less than that. A whole number of milliseconds keeps
    // devices that pace themselves by a millisecond timer (SDL's disk output) in real time.
    wanted.samples = 480;
    wanted.callback = &SdlAudio::fill;
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    wanted.userdata = audio.get();
    SDL_AudioSpec obtained{};
    // The buffer size stays ours: when SDL may change it, some drivers (the dummy one) hand the
    // callback more samples than the buffer it allocated holds.
    audio->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio->device_ == 0) return nullptr;
    // A new device starts paused, so the callback cannot run before the generator is set.
    audio->synth_ = ToneSynth(obtained.freq);
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<float*>(stream);
    std::size_t count = static_cast<std::size_t>(length) / sizeof(float);
    static_cast<SdlAudio*>(self)->synth_.render(samples, count);
}

std::int64_t SdlAudio::samplesFor(Instant duration) const {
    constexpr std::int64_t kLongest = 4'000'000'000'000;  // longer than any tone: 65535 ticks
    const std::int64_t nanoseconds = std::min<std::int64_t>(duration.count(), kLongest);
    if (nanoseconds <= 0) return 0;
    return (nanoseconds * synth_.sampleRate() + 500'000'000) / 1'000'000'000;
}

void SdlAudio::startTone(int frequency, Instant duration) {
    AudioLock lock(device_);
    synth_.play(speakerPitch(frequency), samplesFor(duration));
}

void SdlAudio::stopTone() {
    AudioLock lock(device_);
    synth_.stop();
}

void SdlAudio::beep() {
    AudioLock lock(device_);
    synth_.playBeep(speakerPitch(kBeepFrequency), samplesFor(kBeepLength));
}

void SdlAudio::drain(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        {
            AudioLock lock(device_);
            if (!synth_.busy()) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace krombix
