// SPDX-License-Identifier: GPL-2.0-or-later
// A palette from a picture of 12 megapixels (4000 x 3000, like a phone camera's), as PNG and as
// JPEG: krombix-convert's whole conversion, reading, decoding, median cut and ordering, and the
// MAP file written. The goal is at most 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "convert/picture_writers.h"
#include "formats/photo_like_picture.h"
#include "services/file_system.h"

namespace krombix::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000, kHeight = 3000;

const std::vector<std::uint8_t>& photo() {
    static const std::vector<std::uint8_t> pixels = testing::photoLikePicture(kWidth, kHeight);
    return pixels;
}

std::string benchFolder() {
    const char* chosen = std::getenv("KROMBIX_BENCH_DIR");
    const std::string base = chosen && *chosen ? chosen : fs::temp_directory_path().string();
    const std::string folder = base + "/krombix-picture-" + std::to_string(::getpid());
    fs::create_directories(folder);
    return folder;
}

void convertPicture(benchmark::State& state, const std::string& name, const std::string& bytes) {
    const std::string folder = benchFolder();
    const std::string in = folder + "/" + name, out = folder + "/photo.map";
    std::ofstream(in, std::ios::binary) << bytes;
    PosixFileSystem fileSystem;
    const std::vector<const char*> arguments{in.c_str(), out.c_str()};
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ConvertReply reply = runConvert(arguments, fileSystem);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (reply.exitStatus != 0) throw std::runtime_error(reply.standardError);
        state.SetIterationTime(took);
        times.push_back(took);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1000;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    fs::remove_all(folder);
}

void BM_TwelveMegapixelPng(benchmark::State& state) {
    convertPicture(state, "photo.png", testing::pngFile(photo(), kWidth, kHeight, PNG_FORMAT_RGB));
}

void BM_TwelveMegapixelJpeg(benchmark::State& state) {
    convertPicture(state, "photo.jpg", testing::jpegFile(photo(), kWidth, kHeight, 90));
}

}  // namespace

BENCHMARK(BM_TwelveMegapixelPng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TwelveMegapixelJpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace krombix::bench
