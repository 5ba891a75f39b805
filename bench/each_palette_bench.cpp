// SPDX-License-Identifier: GPL-2.0-or-later
// krombix-convert --each on the 701 palettes of Debian's flame palette library, beside its floor:
// the same file read once and the same bytes saved as the same files, the same way (the atomic
// save), so that what differs is the parsing, naming and writing of the palettes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "convert/input_file.h"
#include "services/file_system.h"
#include "services/posix_whole_files.h"
#include "services/temporary_files.h"

namespace krombix::bench {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFlamePalettes = "/usr/share/flam3/flam3-palettes.xml";

std::string benchFolder(const std::string& name) {
    const char* chosen = std::getenv("KROMBIX_BENCH_DIR");
    const std::string base = chosen && *chosen ? chosen : fs::temp_directory_path().string();
    const std::string folder = base + "/krombix-" + name + "-" + std::to_string(::getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void empty(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
}

struct MadeFile {
    std::string name;
    std::string bytes;
};

std::vector<MadeFile> filesIn(const std::string& folder) {
    std::vector<MadeFile> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({entry.path().filename().string(),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return files;
}

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void convertEach(PosixFileSystem& fileSystem, const std::string& folder) {
    const std::vector<const char*> arguments{"--each", kFlamePalettes, folder.c_str()};
    const ConvertReply reply = runConvert(arguments, fileSystem);
    if (reply.exitStatus != 0) throw std::runtime_error(reply.standardError);
}

// The conversion and its floor alternate, so that both meet the same state of a shared, noisy
// machine; each iteration's time is the conversion's.
void BM_EachFlamePalette(benchmark::State& state) {
    if (!fs::exists(kFlamePalettes)) {
        state.SkipWithError("no flame palettes: flam3-palette is not installed");
        return;
    }
    PosixFileSystem fileSystem;
    const std::string each = benchFolder("each"), floor = benchFolder("each-floor");
    convertEach(fileSystem, each);
    const std::vector<MadeFile> made = filesIn(each);
    std::vector<double> conversions, floors;
    for (auto _ : state) {
        empty(each);
        empty(floor);
        auto start = std::chrono::steady_clock::now();
        convertEach(fileSystem, each);
        const double converted = seconds(start);

        start = std::chrono::steady_clock::now();
        const std::string bytes = readInputFile(fileSystem, kFlamePalettes);
        benchmark::DoNotOptimize(bytes.data());
        PosixWholeFiles files(fileSystem);
        for (const MadeFile& file : made) {
            if (files.save(floor + "/" + file.name, file.bytes) != 0)
                throw std::runtime_error("cannot write " + file.name);
        }
        floors.push_back(seconds(start));
        conversions.push_back(converted);
        state.SetIterationTime(converted);
    }
    state.counters["median_ms"] = median(conversions) * 1000;
    state.counters["floor_median_ms"] = median(floors) * 1000;
    state.counters["times_floor"] = median(floors) > 0 ? median(conversions) / median(floors) : 0;
    state.counters["files"] = static_cast<double>(made.size());
    fs::remove_all(each);
    fs::remove_all(floor);
}

}  // namespace

BENCHMARK(BM_EachFlamePalette)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace krombix::bench
