// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_tones.h"

#include <algorithm>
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

void TerminalTones::play(int frequency, Instant duration, Instant now) {
    if (speaker_.present()) return speaker_.play(frequency, duration);
    if (remote_) return;
    lastToneEnds_ = std::max(lastToneEnds_, now + duration);
    if (!opening_) {
        startOpening();
        std::unique_lock lock(opening_->mutex);
        opening_->done.wait_for(lock, kFirstOpenWait, [&] { return opening_->finished; });
    }
    if (ToneOutput* output = audio()) output->startTone(frequency, duration);
}

void TerminalTones::stop(Instant now) {
    if (speaker_.present()) return speaker_.stop();
    lastToneEnds_ = std::min(lastToneEnds_, now);
    if (ToneOutput* output = audio()) output->stopTone();
}

std::optional<Instant> TerminalTones::closingTime() {
    if (!audio()) return std::nullopt;
    return lastToneEnds_ + kQuietBeforeClosing;
}

void TerminalTones::closeWhenQuiet(Instant now) {
    const auto closing = closingTime();
    if (!closing || now < *closing) return;
    output_.reset();
    opening_.reset();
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
