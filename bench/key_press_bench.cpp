// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_program.h"
#include "frame_sinks.h"

namespace krombix::bench {

namespace {

// Feeds the real program scripted keys and compares the time they take to reach a finished frame
// with a goal. Each iteration builds fresh frames and a fresh machine, queues the measured keys
// with Esc behind them, and lets runProgram() play the script out. The single-key benchmarks add
// up separate latencies, while the hold benchmark takes one unbroken span.
constexpr int kMeasuredKeys = 2000;
constexpr double kKeyGoalMicroseconds = 50;
constexpr double kHoldGoalMilliseconds = 15;

enum class KeyKind { Step, MenuMove };

// Up on red changes a value, the register and the colour window; Right moves the highlight.
Key measuredKey(KeyKind kind) {
    return extendedKey(kind == KeyKind::Step ? scan::kUp : scan::kRight);
}

double totalSeconds(const BenchMachine& machine) {
    BenchMachine::Clock::duration total{};
    for (auto latency : machine.latencies()) total += latency;
    return std::chrono::duration<double>(total).count();
}

template <typename Frames>
void keyPress(benchmark::State& state, KeyKind kind) {
    std::vector<BenchMachine::Clock::duration> latencies;
    for (auto _ : state) {
        // Declared before the machine, and so destroyed after it, because the machine's sink
        // points back into this object.
        Frames frames;
        BenchMachine machine(frames.sink(), Frames::kShowsGlyphPixels);
        machine.queueTimes(measuredKey(kind), kMeasuredKeys, true);
        machine.queue(ordinaryKey(27));
        runProgram(machine);
        // Start-up and the gaps between a present and the next key's arrival are left out of this
        // sum.
        state.SetIterationTime(totalSeconds(machine));
        latencies.insert(latencies.end(), machine.latencies().begin(), machine.latencies().end());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(latencies.size()));
    // The percentiles cover all iterations together: with a frame for every key, 5 runs of 2000
    // give 10000 values, and 0.99 picks index 9899 of the sorted order.
    reportFigure(state, "median_us", percentileMicroseconds(latencies, 0.5), kKeyGoalMicroseconds);
    state.counters["p99_us"] = percentileMicroseconds(latencies, 0.99);
}

void BM_KeyPressWindow_Step(benchmark::State& state) {
    keyPress<WindowFrames>(state, KeyKind::Step);
}
void BM_KeyPressWindow_MenuMove(benchmark::State& state) {
    keyPress<WindowFrames>(state, KeyKind::MenuMove);
}
void BM_KeyPressTerminal_Step(benchmark::State& state) {
    keyPress<TerminalFrames>(state, KeyKind::Step);
}
void BM_KeyPressTerminal_MenuMove(benchmark::State& state) {
    keyPress<TerminalFrames>(state, KeyKind::MenuMove);
}

// Holding Up on col#: 256 repeats, each shown before the next arrives, from the first key's
// arrival to the frame after the last.
void BM_HoldUpThroughAllEntries(benchmark::State& state) {
    std::vector<BenchMachine::Clock::duration> spans;
    for (auto _ : state) {
        WindowFrames frames;
        BenchMachine machine(frames.sink());
        // These four moves reach col# unmeasured, so the first arrival is that of the first Up.
        machine.queueTimes(extendedKey(scan::kRight), 4, false);
        machine.queueTimes(extendedKey(scan::kUp), kPaletteSize, true);
        machine.queue(ordinaryKey(27));
        runProgram(machine);
        // Unlike the sum of latencies, this includes the program's work between one frame and the
        // next key.
        const auto span = machine.lastPresentEnd() - machine.firstArrival();
        spans.push_back(span);
        state.SetIterationTime(std::chrono::duration<double>(span).count());
    }
    // The percentile comes in microseconds, hence the division. A goal of 15 ms over 256 keys
    // allows about 59 microseconds a key.
    reportFigure(state, "median_ms", percentileMicroseconds(spans, 0.5) / 1000,
                 kHoldGoalMilliseconds);
}

}  // namespace

// Manual time makes the library report what SetIterationTime() was given, not the whole loop body.
BENCHMARK(BM_KeyPressWindow_Step)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeyPressWindow_MenuMove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_KeyPressTerminal_Step)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeyPressTerminal_MenuMove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_HoldUpThroughAllEntries)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace krombix::bench
