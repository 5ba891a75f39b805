// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/no_display_machine.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/process/standard_output.h"
#include "services/cp437.h"

namespace krombix {

namespace {

// The rows of the text screen without trailing blanks, up to the last row that holds anything.
std::string textScreenLines(const ScreenImage& screen) {
    std::string out;
    std::string pending;
    for (int row = 1; row <= screen.rows; ++row) {
        std::string line;
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            line.push_back(static_cast<char>(screen.cell(row, column).character));
        }
        line.erase(line.find_last_not_of(' ') + 1);
        pending += cp437ToUtf8(line) + "\n";
        if (!line.empty()) {
            out += pending;
            pending.clear();
        }
    }
    return out;
}

class NoDisplayMachine : public Machine {
public:
    bool hasGraphicsMode() const override { return false; }
    void present(const ScreenImage&, const Damage&) override {}
    void finish(const ScreenImage& screen) override { writeOut(textScreenLines(screen)); }
    std::optional<Key> nextKey() override { return std::nullopt; }
    void waitForInput(std::optional<Instant> deadline) override {
        sleepUntil(deadline.value_or(now() + std::chrono::seconds(1)));
    }
    Instant now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
    void sleepUntil(Instant deadline) override {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)));
    }
    void startTone(int, Instant) override {}
    void stopTone() override {}
    void consoleBeep() override {}
    void writeStandardOutput(std::string_view bytes) override { writeOut(bytes); }
    int standardOutputFailure() const override { return failure_; }
    bool standardStreamsAreConsole() const override {
        return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
    }

private:
    void writeOut(std::string_view bytes) {
        const int failed = writeToStandardOutput(bytes);
        if (failure_ == 0) failure_ = failed;
    }

    int failure_ = 0;
};

}  // namespace

std::unique_ptr<Machine> openNoDisplayMachine() {
    return std::make_unique<NoDisplayMachine>();
}

}  // namespace krombix
