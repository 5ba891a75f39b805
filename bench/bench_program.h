// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench_machine.h"
#include "core/krombix.h"
#include "state/palette_store.h"

namespace krombix::bench {

// A palette with every entry different, so that each step changes what is shown.
inline void fillColourfulPalette(PaletteStore& store) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        store.working.red[entry] = static_cast<std::int16_t>(i);
        store.working.green[entry] = static_cast<std::int16_t>(255 - i);
        store.working.blue[entry] = static_cast<std::int16_t>((i * 7) % 256);
    }
    store.loaded = store.working;
}

// The real program on the bench machine, until Esc ends it or the script runs out.
inline void runProgram(BenchMachine& machine) {
    try {
        runKrombix(machine, fillColourfulPalette);
    } catch (const ScriptEnded&) {
    }
}

// A figure beside its goal, as the counters of a benchmark show them.
inline void reportFigure(benchmark::State& state, const std::string& unit, double measured,
                         double goal) {
    state.counters[unit] = measured;
    state.counters["goal_" + unit] = goal;
    state.counters["met"] = measured <= goal ? 1 : 0;
}

}  // namespace krombix::bench
