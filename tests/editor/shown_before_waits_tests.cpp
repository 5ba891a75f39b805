// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/tone_player.h"
#include "support/scenario.h"

namespace krombix::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kLoad = 7;
constexpr int kSave = 8;

// What each present handed over, seen at the moment it was handed over.
class FrameLog {
public:
    struct Frame {
        Instant at;
        std::size_t keysLeft;
        std::string messageRow;
        bool cursorMarkShown;
    };

    explicit FrameLog(HeadlessMachine& machine) {
        machine.setPresentObserver([this, &machine](const ScreenImage& screen, const Damage&) {
            std::string row;
            for (int column = 1; column <= ScreenImage::kColumns; ++column) {
                row.push_back(static_cast<char>(screen.cell(16, column).character));
            }
            frames_.push_back({machine.now(), machine.keysLeft(), row, screen.cursorMark.shown});
        });
    }

    // The first frame presented once every scripted key has been taken.
    const Frame& firstAfterTheLastKey() const {
        for (const Frame& frame : frames_) {
            if (frame.keysLeft == 0) return frame;
        }
        throw std::logic_error("no frame after the last key");
    }

private:
    std::vector<Frame> frames_;
};

TEST(ShownBeforeWaits, TheReadFailureShowsBeforeTheFirstFailureToneEnds) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    FrameLog frames(scenario.machine());
    scenario.select(kLoad).enter().type("missing.map\r").run();

    const FrameLog::Frame& frame = frames.firstAfterTheLastKey();
    EXPECT_LT(frame.at, scenario.machine().tones().at(0).duration);
    EXPECT_NE(frame.messageRow.find("UNABLE TO READ FILE FROM DISK - HIT ANY KEY"),
              std::string::npos)
        << frame.messageRow;
}

TEST(ShownBeforeWaits, TheCursorMarkIsGoneFromTheFirstFrameAfterASaveOrLoadIsEntered) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    for (int item : {kSave, kLoad}) {
        Scenario scenario;
        FrameLog frames(scenario.machine());
        scenario.select(kSave).enter().type("p.map\r");
        if (item == kLoad) scenario.left().enter().type("p.map\r");
        scenario.run();

        const FrameLog::Frame& frame = frames.firstAfterTheLastKey();
        const auto& tones = scenario.machine().tones();
        ASSERT_GE(tones.size(), 9u);
        const HeadlessMachine::ToneRecord& firstTone = tones[tones.size() - 9];
        EXPECT_LT(frame.at, firstTone.start + firstTone.duration) << item;
        EXPECT_FALSE(frame.cursorMarkShown) << item;
    }
}

// Keys typed one by one, a refused key and an ignored one among them, through a save, a load
// and a failed load: every present shows something the one before did not.
TEST(ShownBeforeWaits, NoFrameRepeatsTheOneBeforeIt) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    HeadlessMachine& machine = scenario.machine();
    Instant at = 1s;
    const auto pressLater = [&](Key key) {
        machine.pressKeyAt(key, at);
        at += 700ms;
    };
    const auto typeLater = [&](const std::string& text) {
        for (char ch : text) pressLater(ordinaryKey(static_cast<std::uint8_t>(ch)));
    };
    pressLater(extendedKey(scan::kUp));
    for (int i = 1; i < kSave; ++i) pressLater(extendedKey(scan::kRight));
    pressLater(ordinaryKey(13));
    pressLater(extendedKey(scan::kF1));  // refused: a beep
    pressLater(ordinaryKey(1));          // Ctrl+A: ignored
    typeLater("p.map\r");
    pressLater(extendedKey(scan::kLeft));
    pressLater(ordinaryKey(13));
    typeLater("\r");
    pressLater(ordinaryKey(13));
    typeLater("missing.map\r");
    pressLater(ordinaryKey(' '));
    pressLater(ordinaryKey(27));
    scenario.run();

    ASSERT_TRUE(scenario.ended());
    EXPECT_EQ(machine.tones().size(), 9u + 9u + 3u);
    EXPECT_EQ(machine.unchangedPresents(), 0) << "of " << machine.presentCount() << " presents";
}

}  // namespace
}  // namespace krombix::testing
