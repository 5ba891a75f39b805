// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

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
    double run(Task<Point> (*command)(Editor&), const std::string& name) {
        machine.queueText(name);
        machine.queue(ordinaryKey(13), true);
        const Point point = finishNow(command(editor));
        const auto end = BenchMachine::Clock::now();
        if (point != Point::Refresh || editor.paletteName != name) {
            throw std::runtime_error("the command did not complete: " + name);
        }
        return std::chrono::duration<double>(end - machine.lastArrival()).count();
    }
};

void fileCommand(benchmark::State& state, Task<Point> (*command)(Editor&)) {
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

using Clock = BenchMachine::Clock;

template <typename Step>
Clock::duration timed(Step&& step) {
    const auto start = Clock::now();
    step();
    return Clock::now() - start;
}

void require(bool done, const char* what) {
    if (!done) throw std::runtime_error(std::string("the floor's ") + what + " failed");
}

// The least a program must do for a save that never leaves half a file: the same bytes into a
// new file beside the target, renamed over it; `durable` adds the two flushes (the file, then
// the folder after the rename) that make it survive a power loss.
void writeAndRename(const std::string& folder, const std::string& bytes, bool durable) {
    const std::string next = folder + "/.floor.tmp";
    const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    require(fd >= 0, "open");
    require(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    require(!durable || ::fsync(fd) == 0, "fsync");
    require(::close(fd) == 0, "close");
    require(::rename(next.c_str(), (folder + "/floor.map").c_str()) == 0, "rename");
    if (!durable) return;
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    require(folderFd >= 0 && ::fsync(folderFd) == 0, "folder fsync");
    ::close(folderFd);
}

// The editor's save from Enter to its end, each time beside its floors on the same disk, in
// turn, so that a loaded machine weighs on all three alike.
void BM_SaveAgainstFloor(benchmark::State& state) {
    const std::string folder = benchFolder();
    const std::string name = folder + "/bench.map";
    EditorOnBench bench;
    bench.run(savePalette, name);
    std::ifstream saved(name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
    std::vector<Clock::duration> saves, plain, durable;
    for (auto _ : state) {
        const double seconds = bench.run(savePalette, name);
        state.SetIterationTime(seconds);
        saves.push_back(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        plain.push_back(timed([&] { writeAndRename(folder, bytes, false); }));
        durable.push_back(timed([&] { writeAndRename(folder, bytes, true); }));
    }
    const double save = percentileMicroseconds(saves, 0.5);
    const double floorPlain = percentileMicroseconds(plain, 0.5);
    const double floorDurable = percentileMicroseconds(durable, 0.5);
    state.counters["save_median_us"] = save;
    state.counters["floor_write_rename_us"] = floorPlain;
    state.counters["floor_durable_us"] = floorDurable;
    state.counters["times_write_rename"] = save / floorPlain;
    state.counters["times_durable"] = save / floorDurable;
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
BENCHMARK(BM_SaveAgainstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace krombix::bench
