// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace krombix {

// One tone placed on the audio clock, in seconds. Frequency 0 is a pause: it takes its time but
// sounds nothing.
struct ScheduledTone {
    double frequency = 0;
    double start = 0;
    double stop = 0;
    bool operator==(const ScheduledTone&) const = default;
};

// What the audio graph must do for one request: cut every tone it holds, then play the new one.
struct ToneChange {
    bool cuts = false;
    bool plays = false;
    ScheduledTone tone;
};

// Places the speaker's tones on the audio clock as the window's tone generator plays them: a
// tone asked for while the one before has nearly ended follows it without a gap, so tones timed
// back to back play back to back; one asked for earlier cuts what is sounding; a tone after the
// beep cuts the beep. Each tone sounds at the pitch the speaker really gives.
class ToneSchedule {
public:
    static constexpr int kBeepFrequency = 800;
    static constexpr double kBeepSeconds = 0.125;
    // A tone starts this long after it is asked for, as the window's starts within its audio
    // buffer: a page woken a little late still finds the tone before it sounding and follows
    // it, and so does one whose audio clock ran ahead on waking from rest (by about 20 ms).
    static constexpr double kLatency = 0.04;

    ToneChange tone(double now, int frequency, double seconds);
    // A tone the program timed to start where the one before ends: it does so on the audio clock
    // however late the page woke to ask for it, so that a loaded page keeps a run of tones back
    // to back (a tone asked for past its start is cut short instead). Without a tone before it,
    // as `tone`.
    ToneChange follow(double now, int frequency, double seconds);
    ToneChange beep(double now);
    // Cuts everything at once; false when nothing was left to cut.
    bool stop(double now);

private:
    struct Entry {
        ScheduledTone tone;
        bool beep = false;
    };

    ToneChange place(double now, int frequency, double seconds, bool beep);
    ScheduledTone queued(int frequency, double start, double seconds, bool beep);
    void dropEnded(double now);

    std::deque<Entry> queue_;            // tones not yet ended, in order
    std::optional<ScheduledTone> last_;  // the tone placed last, unless a beep or a cut followed
};

}  // namespace krombix
