// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "bench_program.h"
#include "frame_sinks.h"

namespace krombix::bench {

namespace {

// Measures how long the program takes to convert its first frame and compares the median with a
// goal for each back-end. A wrapper around the back-end's sink stamps the end of the first
// present, and a queued Esc then ends the run. Time spent after that stamp does not count.
constexpr double kTerminalGoalMilliseconds = 10;
constexpr double kWindowGoalMilliseconds = 150;

// From the program's entry to the end of its first frame's conversion, inside the process;
// the machine's own opening (window, terminal) is measured from outside by run_all.sh.
template <typename Frames>
void startUpToFirstFrame(benchmark::State& state, double goalMilliseconds) {
    std::vector<BenchMachine::Clock::duration> times;
    for (auto _ : state) {
        // Taken before the frames and the machine are built, so their construction counts as
        // start-up.
        const auto start = BenchMachine::Clock::now();
        Frames frames;
        std::optional<BenchMachine::Clock::time_point> firstFrame;
        auto sink = frames.sink();
        BenchMachine machine(
            [&](const ScreenImage& screen, const Damage& damage) {
                sink(screen, damage);
                // Stamped after the sink returns, so the conversion is included; later presents
                // leave the value alone.
                if (!firstFrame) firstFrame = BenchMachine::Clock::now();
            },
            Frames::kShowsGlyphPixels);
        machine.queue(ordinaryKey(27));
        runProgram(machine);
        // Relies on the program presenting at least once before it ends.
        times.push_back(*firstFrame - start);
        state.SetIterationTime(std::chrono::duration<double>(times.back()).count());
    }
    reportFigure(state, "median_ms", percentileMicroseconds(times, 0.5) / 1000, goalMilliseconds);
}

void BM_StartUpToFirstFrame_Terminal(benchmark::State& state) {
    startUpToFirstFrame<TerminalFrames>(state, kTerminalGoalMilliseconds);
}
void BM_StartUpToFirstFrame_Window(benchmark::State& state) {
    startUpToFirstFrame<WindowFrames>(state, kWindowGoalMilliseconds);
}

}  // namespace

// The iteration time is shown in microseconds, but the median_ms counter and its goal are in
// milliseconds.
BENCHMARK(BM_StartUpToFirstFrame_Terminal)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(BM_StartUpToFirstFrame_Window)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

}  // namespace krombix::bench
