// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's audio on its own as a module, for the terminal: loaded at the first tone, so that a
// terminal that never sounds one never maps SDL's libraries.
#include <SDL.h>

#include "platform/modules/audio_module.h"
#include "platform/sdl/sdl_audio.h"

namespace krombix {

namespace {

class SdlToneOutput final : public ToneOutput {
public:
    explicit SdlToneOutput(std::unique_ptr<SdlAudio> audio) : audio_(std::move(audio)) {}

    void startTone(int frequency, Instant duration) override {
        audio_->startTone(frequency, duration);
    }
    void stopTone() override { audio_->stopTone(); }
    void drain(std::chrono::milliseconds limit) override { audio_->drain(limit); }

private:
    std::unique_ptr<SdlAudio> audio_;
};

void discardLogMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

}  // namespace krombix

extern "C" __attribute__((visibility("default"))) krombix::ToneOutput* krombixOpenAudio() {
    // The terminal's own handlers give it back on every signal; SDL's must not replace them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(krombix::discardLogMessage, nullptr);
    // What the audio libraries print while they probe their devices goes to standard error,
    // which the program has led to /dev/null from its start.
    std::unique_ptr<krombix::SdlAudio> audio = krombix::SdlAudio::open();
    if (!audio) return nullptr;
    return new krombix::SdlToneOutput(std::move(audio));
}
