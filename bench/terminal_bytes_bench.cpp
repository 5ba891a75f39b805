// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>

#include "bench_program.h"
#include "frame_sinks.h"

namespace krombix::bench {

namespace {

constexpr double kStepGoalBytes = 400;
constexpr double kMenuMoveGoalBytes = 100;
constexpr int kSteps = 64;  // every level of red once
constexpr int kMenuMoves = 9;

struct Writes {
    std::vector<std::size_t> steps, menuMoves;
    std::size_t firstFrame = 0, wholeRepaint = 0;
};

// The bytes the terminal gets for each frame: the first, then one per key.
Writes measureWrites(ColourDepth depth) {
    TerminalFrames frames(depth);
    BenchMachine machine(frames.sink(), TerminalFrames::kShowsGlyphPixels);
    machine.queueTimes(extendedKey(scan::kUp), kSteps, false);
    machine.queueTimes(extendedKey(scan::kRight), kMenuMoves, false);
    machine.queue(ordinaryKey(27));
    runProgram(machine);
    const auto& all = frames.writes();
    Writes writes;
    writes.firstFrame = all.at(0);
    writes.steps.assign(all.begin() + 1, all.begin() + 1 + kSteps);
    writes.menuMoves.assign(all.begin() + 1 + kSteps, all.begin() + 1 + kSteps + kMenuMoves);
    writes.wholeRepaint = frames.wholeRepaintBytes();
    return writes;
}

double mean(const std::vector<std::size_t>& values) {
    return static_cast<double>(std::accumulate(values.begin(), values.end(), std::size_t{0})) /
           static_cast<double>(values.size());
}

void terminalBytes(benchmark::State& state, ColourDepth depth) {
    Writes writes;
    for (auto _ : state) writes = measureWrites(depth);
    const auto most = [](const std::vector<std::size_t>& v) {
        return static_cast<double>(*std::max_element(v.begin(), v.end()));
    };
    state.counters["step_max_B"] = most(writes.steps);
    state.counters["step_mean_B"] = mean(writes.steps);
    state.counters["goal_step_B"] = kStepGoalBytes;
    state.counters["menu_max_B"] = most(writes.menuMoves);
    state.counters["menu_mean_B"] = mean(writes.menuMoves);
    state.counters["goal_menu_B"] = kMenuMoveGoalBytes;
    state.counters["repaint_B"] = static_cast<double>(writes.wholeRepaint);
    state.counters["first_frame_B"] = static_cast<double>(writes.firstFrame);
    state.counters["met"] =
        most(writes.steps) <= kStepGoalBytes && most(writes.menuMoves) <= kMenuMoveGoalBytes;
}

void BM_TerminalBytes_DirectColour(benchmark::State& state) {
    terminalBytes(state, ColourDepth::Direct);
}
void BM_TerminalBytes_256Colours(benchmark::State& state) {
    terminalBytes(state, ColourDepth::Indexed256);
}

}  // namespace

BENCHMARK(BM_TerminalBytes_DirectColour)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalBytes_256Colours)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace krombix::bench
