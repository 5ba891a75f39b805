// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "machine/machine.h"
#include "platform/modules/audio_module.h"
#include "platform/terminal/console_speaker.h"

namespace krombix {

// Where the terminal's tones sound: on the Linux console's speaker where there is one; else, in
// a local session, on the default audio device, opened at the first tone and closed again once
// it has been quiet for a while (an open device keeps an audio thread busy); over SSH nowhere,
// since the speakers are not the user's. Wherever they do not sound, the console keeps their
// timing in silence.
class TerminalTones {
public:
    using AudioOpener = std::function<std::unique_ptr<ToneOutput>()>;
    // How long the first tone waits for the device to open; later tones sound once it has.
    static constexpr std::chrono::milliseconds kFirstOpenWait{300};
    // How long the device stays open after the last tone has ended.
    static constexpr std::chrono::seconds kQuietBeforeClosing{2};

    TerminalTones(int terminal, bool remoteSession, AudioOpener openAudio);
    TerminalTones(const TerminalTones&) = delete;
    TerminalTones& operator=(const TerminalTones&) = delete;

    void play(int frequency, Instant duration, Instant now);
    void stop(Instant now);
    // Lets a sounding tone play out, for at most `limit`, as the program ends.
    void drain(std::chrono::milliseconds limit);

    // When the open device is to be closed, if it is open.
    std::optional<Instant> closingTime();
    // Closes the device once its closing time has come; the next tone opens it again.
    void closeWhenQuiet(Instant now);

private:
    // The device is opened on a thread of its own, which is left behind should it never end.
    struct Opening {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::unique_ptr<ToneOutput> output;
    };

    ToneOutput* audio();
    void startOpening();

    ConsoleSpeaker speaker_;
    bool remote_;
    AudioOpener openAudio_;
    std::shared_ptr<Opening> opening_;
    std::unique_ptr<ToneOutput> output_;
    Instant lastToneEnds_{};
};

// Whether the session is remote: SSH sets SSH_CONNECTION and, with a terminal, SSH_TTY.
bool isRemoteSession();

}  // namespace krombix
