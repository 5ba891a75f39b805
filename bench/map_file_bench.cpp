// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_program.h"
#include "commands/palette_commands.h"
#include "core/shutdown.h"
#include "services/end_program.h"
#include "services/text_file.h"
#include "state/editor.h"

namespace krombix::bench {

namespace {

constexpr double kGoalMicroseconds = 100;

// The folder of the files: KROMBIX_BENCH_DIR when set (to compare a disk with tmpfs).
std::string benchFolder() {
    const char* chosen = std::getenv("KROMBIX_BENCH_DIR");
    std::string base = chosen && *chosen ? chosen : std::filesystem::temp_directory_path().string();
    std::string folder = base + "/krombix-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

// The editor as the program builds it, on the bench machine, after start-up.
struct EditorOnBench {
    BenchMachine machine{[](const ScreenImage&, const Damage&) {}};
    EndSteps endSteps;
    TextFiles files;
    Console console{machine, endSteps};
    Editor editor{console, files, endSteps, {}, {}, {}, 0, 1, "none"};

    EditorOnBench() {
        fillColourfulPalette(editor.store);
        startUp(editor);
    }

    // Types the name and Enter, runs the command, and gives the time from Enter to its end.
    double run(Point (*command)(Editor&), const std::string& name) {
        machine.queueText(name);
        machine.queue(ordinaryKey(13), true);
        const Point point = command(editor);
        const auto end = BenchMachine::Clock::now();
        if (point != Point::Refresh || editor.paletteName != name) {
            throw std::runtime_error("the command did not complete: " + name);
        }
        return std::chrono::duration<double>(end - machine.lastArrival()).count();
    }
};

void fileCommand(benchmark::State& state, Point (*command)(Editor&)) {
    const std::string folder = benchFolder();
    const std::string name = folder + "/bench.map";
    EditorOnBench bench;
    bench.run(savePalette, name);  // the file exists and sits in the cache
    std::vector<BenchMachine::Clock::duration> times;
    for (auto _ : state) {
        const double seconds = bench.run(command, name);
        state.SetIterationTime(seconds);
        times.push_back(std::chrono::duration_cast<BenchMachine::Clock::duration>(
            std::chrono::duration<double>(seconds)));
    }
    reportFigure(state, "median_us", percentileMicroseconds(times, 0.5), kGoalMicroseconds);
    std::filesystem::remove_all(folder);
}

void BM_LoadMapFile(benchmark::State& state) {
    fileCommand(state, loadPalette);
}
void BM_SaveMapFile(benchmark::State& state) {
    fileCommand(state, savePalette);
}

}  // namespace

BENCHMARK(BM_LoadMapFile)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveMapFile)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace krombix::bench
