#pragma once

namespace krombix {

// Sends standard error to /dev/null for as long as it lives: what the audio libraries report
// while they probe their devices (ALSA's "cannot find card", SDL's driver notes) would land on
// the terminal's screen. Nothing else in the program writes to standard error meanwhile.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace krombix
