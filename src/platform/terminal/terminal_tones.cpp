#include "platform/terminal/terminal_tones.h"

#include <cstdlib>
#include <thread>

namespace krombix {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

TerminalTones::TerminalTones(int terminal, bool remoteSession, AudioOpener openAudio)
    : speaker_(terminal), remote_(remoteSession), openAudio_(std::move(openAudio)) {}

void TerminalTones::play(int frequency, Instant duration) {
    if (speaker_.present()) return speaker_.play(frequency, duration);
    if (remote_) return;
    if (!opening_) {
        startOpening();
        std::unique_lock lock(opening_->mutex);
        opening_->done.wait_for(lock, kFirstOpenWait, [&] { return opening_->finished; });
    }
    if (ToneOutput* output = audio()) output->startTone(frequency, duration);
}

void TerminalTones::stop() {
    if (speaker_.present()) return speaker_.stop();
    if (ToneOutput* output = audio()) output->stopTone();
}

void TerminalTones::drain(std::chrono::milliseconds limit) {
    if (ToneOutput* output = audio()) output->drain(limit);
}

ToneOutput* TerminalTones::audio() {
    if (opening_ && !output_) {
        std::lock_guard lock(opening_->mutex);
        if (opening_->finished) output_ = std::move(opening_->output);
    }
    return output_.get();
}

void TerminalTones::startOpening() {
    opening_ = std::make_shared<Opening>();
    std::thread([opening = opening_, open = openAudio_] {
        std::unique_ptr<ToneOutput> output = open ? open() : nullptr;
        std::lock_guard lock(opening->mutex);
        opening->output = std::move(output);
        opening->finished = true;
        opening->done.notify_all();
    }).detach();
}

bool isRemoteSession() {
    return isSet("SSH_CONNECTION") || isSet("SSH_TTY");
}

}  // namespace krombix
