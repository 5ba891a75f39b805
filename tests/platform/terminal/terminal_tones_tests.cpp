// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_tones.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace krombix {
namespace {

using std::chrono::milliseconds;

// An audio device that records what it is asked to play.
struct Played {
    std::vector<int> frequencies;
    int stops = 0;
    int closes = 0;
};

class RecordingOutput final : public ToneOutput {
public:
    explicit RecordingOutput(Played& played) : played_(played) {}
    ~RecordingOutput() override { ++played_.closes; }
    void startTone(int frequency, Instant) override { played_.frequencies.push_back(frequency); }
    void stopTone() override { ++played_.stops; }
    void drain(milliseconds) override {}

private:
    Played& played_;
};

// Not a console: the descriptor of no terminal at all.
constexpr int kNoConsole = -1;
constexpr Instant kStart{std::chrono::seconds(100)};

TEST(TerminalTones, OpenTheDeviceAtTheFirstToneOnlyAndPlayOnIt) {
    std::atomic<int> opens = 0;
    Played played;
    TerminalTones tones(kNoConsole, false, [&] {
        ++opens;
        return std::make_unique<RecordingOutput>(played);
    });
    tones.stop(kStart);
    EXPECT_EQ(opens, 0) << "nothing is opened before a tone sounds";
    tones.play(100, milliseconds(55), kStart);
    tones.play(150, milliseconds(55), kStart + milliseconds(55));
    tones.stop(kStart + milliseconds(110));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(played.frequencies, (std::vector<int>{100, 150}));
    EXPECT_EQ(played.stops, 1);
}

TEST(TerminalTones, TheDeviceClosesAfterAQuietWhileAndOpensAgainForTheNextTone) {
    std::atomic<int> opens = 0;
    Played played;
    TerminalTones tones(kNoConsole, false, [&] {
        ++opens;
        return std::make_unique<RecordingOutput>(played);
    });
    EXPECT_EQ(tones.closingTime(), std::nullopt);
    tones.play(100, milliseconds(55), kStart);
    const Instant closing = kStart + milliseconds(55) + TerminalTones::kQuietBeforeClosing;
    EXPECT_EQ(tones.closingTime(), closing);
    tones.closeWhenQuiet(closing - milliseconds(1));
    EXPECT_EQ(played.closes, 0);
    tones.closeWhenQuiet(closing);
    EXPECT_EQ(played.closes, 1);
    EXPECT_EQ(tones.closingTime(), std::nullopt) << "nothing left to wake for";

    tones.play(150, milliseconds(55), closing + milliseconds(10));
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(played.frequencies, (std::vector<int>{100, 150}));
}

TEST(TerminalTones, OverSshNothingIsOpenedAndNothingPlays) {
    std::atomic<int> opens = 0;
    TerminalTones tones(kNoConsole, true, [&] {
        ++opens;
        return std::unique_ptr<ToneOutput>();
    });
    tones.play(100, milliseconds(55), kStart);
    tones.stop(kStart);
    tones.drain(milliseconds(10));
    EXPECT_EQ(opens, 0);
}

TEST(TerminalTones, ADeviceThatDoesNotOpenIsTriedOnceAndLeavesSilence) {
    std::atomic<int> opens = 0;
    TerminalTones tones(kNoConsole, false, [&] {
        ++opens;
        return std::unique_ptr<ToneOutput>();
    });
    for (int tone = 0; tone < 3; ++tone) tones.play(100, milliseconds(55), kStart);
    tones.stop(kStart);
    tones.drain(milliseconds(10));
    EXPECT_EQ(opens, 1);
}

TEST(TerminalTones, ADeviceSlowToOpenSoundsTheTonesAfterItHas) {
    std::atomic<bool> release = false;
    Played played;
    TerminalTones tones(kNoConsole, false, [&] {
        while (!release) std::this_thread::sleep_for(milliseconds(1));
        return std::make_unique<RecordingOutput>(played);
    });
    tones.play(100, milliseconds(55), kStart);  // waits a while, then goes on in silence
    release = true;
    for (int tries = 0; tries < 1000 && played.frequencies.empty(); ++tries) {
        tones.play(150, milliseconds(55), kStart);
        std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_FALSE(played.frequencies.empty());
    EXPECT_EQ(played.frequencies.front(), 150);
}

TEST(RemoteSession, IsToldBySshConnectionOrSshTty) {
    struct Case {
        const char* connection;
        const char* tty;
        bool remote;
    };
    for (const Case& c : std::initializer_list<Case>{{"192.0.2.1 5000 192.0.2.2 22", nullptr, true},
                                                     {nullptr, "/dev/pts/3", true},
                                                     {"", "", false},
                                                     {nullptr, nullptr, false}}) {
        for (const auto& [name, value] :
             {std::pair{"SSH_CONNECTION", c.connection}, std::pair{"SSH_TTY", c.tty}}) {
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        }
        EXPECT_EQ(isRemoteSession(), c.remote)
            << (c.connection ? c.connection : "-") << " " << (c.tty ? c.tty : "-");
    }
    ::unsetenv("SSH_CONNECTION");
    ::unsetenv("SSH_TTY");
}

}  // namespace
}  // namespace krombix
