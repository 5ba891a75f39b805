// SPDX-License-Identifier: GPL-2.0-or-later
// The 701 palettes of Debian's flame palette library converted to 701 MAP files, beside the
// floor of the same result: the same file read and the same bytes written to the same files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/input_file.h"
#include "formats/palette_formats.h"
#include "services/file_system.h"

namespace krombix::bench {

namespace {

constexpr const char* kFlamePalettes = "/usr/share/flam3/flam3-palettes.xml";

std::string conversionFolder() {
    const char* chosen = std::getenv("KROMBIX_BENCH_DIR");
    const std::string base =
        chosen && *chosen ? chosen : std::filesystem::temp_directory_path().string();
    const std::string folder = base + "/krombix-convert-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

// Both sides write the same way, so that what differs is the conversion alone.
void writeFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot write " + path);
    }
    ::close(fd);
}

std::vector<std::string> mapNames(const std::string& folder, std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(folder + "/" + std::to_string(i) + ".map");
    return names;
}

double medianMilliseconds(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1000;
}

// The conversion and its floor alternate, so that both meet the same state of a shared,
// noisy machine; each iteration's time is the conversion's.
void BM_FlamePalettesToMapFiles(benchmark::State& state) {
    if (!std::filesystem::exists(kFlamePalettes)) {
        state.SkipWithError("no flame palettes: flam3-palette is not installed");
        return;
    }
    PosixFileSystem fileSystem;
    const std::string folder = conversionFolder();
    // The floor's bytes are the conversion's own result, made once before the timing.
    std::vector<std::string> maps;
    for (const Palette& palette :
         readPalettes(PaletteFormat::flame, readInputFile(fileSystem, kFlamePalettes))) {
        maps.push_back(writePalette(PaletteFormat::map, palette));
    }
    const auto names = mapNames(folder, maps.size());
    std::vector<double> conversions, floors;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const std::string bytes = readInputFile(fileSystem, kFlamePalettes);
        const auto palettes = readPalettes(PaletteFormat::flame, bytes);
        for (std::size_t i = 0; i < palettes.size(); ++i) {
            writeFile(names[i], writePalette(PaletteFormat::map, palettes[i]));
        }
        const std::chrono::duration<double> converted = std::chrono::steady_clock::now() - start;

        start = std::chrono::steady_clock::now();
        const std::string again = readInputFile(fileSystem, kFlamePalettes);
        benchmark::DoNotOptimize(again.data());
        for (std::size_t i = 0; i < maps.size(); ++i) writeFile(names[i], maps[i]);
        const std::chrono::duration<double> floor = std::chrono::steady_clock::now() - start;

        state.SetIterationTime(converted.count());
        conversions.push_back(converted.count());
        floors.push_back(floor.count());
    }
    const double median = medianMilliseconds(conversions);
    const double floorMedian = medianMilliseconds(floors);
    state.counters["median_ms"] = median;
    state.counters["floor_median_ms"] = floorMedian;
    state.counters["times_floor"] = floorMedian > 0 ? median / floorMedian : 0;
    state.counters["files"] = static_cast<double>(maps.size());
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_FlamePalettesToMapFiles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace krombix::bench
