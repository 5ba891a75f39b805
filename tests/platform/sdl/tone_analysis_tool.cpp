// SPDX-License-Identifier: GPL-2.0-or-later
// Finds the tones in raw mono audio (32-bit float, little-endian) and checks them against the
// success signal: nine tones of one clock tick (about 55 ms), 100 Hz rising by 50 to 500 Hz.
//   tone_analysis_tool SAMPLES.raw SAMPLE_RATE
// Exit status: 0 found, 1 not found, 2 unreadable input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Tone {
    double start = 0, end = 0;  // seconds
    double frequency = 0;
};

// Rising zero crossings, in samples, placed between samples by straight-line interpolation.
std::vector<double> risingCrossings(const std::vector<float>& samples) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] <= 0.0f && samples[i] > 0.0f) {
            crossings.push_back(static_cast<double>(i - 1) +
                                -samples[i - 1] / (samples[i] - samples[i - 1]));
        }
    }
    return crossings;
}

struct Run {
    double firstCrossing = 0, lastCrossing = 0, period = 0;  // in samples
};

// Runs of periods of one pitch; a period longer than 1/30 s is a pause between tones. A run of
// fewer than three periods is the seam between two tones, not a tone.
std::vector<Run> findRuns(const std::vector<double>& crossings, double rate) {
    std::vector<Run> runs;
    std::size_t first = 0;
    auto close = [&](std::size_t last) {
        if (last - first < 3) return;
        const double period =
            (crossings[last] - crossings[first]) / static_cast<double>(last - first);
        runs.push_back({crossings[first], crossings[last], period});
    };
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        const double period = crossings[i] - crossings[i - 1];
        const double runPeriod = i - 1 > first ? (crossings[i - 1] - crossings[first]) /
                                                     static_cast<double>(i - 1 - first)
                                               : period;
        const bool pause = period > rate / 30.0;
        if (pause || std::abs(period - runPeriod) > 0.04 * runPeriod) {
            close(i - 1);
            first = pause ? i : i - 1;
        }
    }
    if (!crossings.empty()) close(crossings.size() - 1);
    return runs;
}

// Back to back, the phase runs on across the change of pitch: the change lies less than one
// period of the first tone after its last rising crossing, and less than one period of the
// second before its first. The middle of what both allow is taken.
double seamBetween(const Run& a, const Run& b) {
    const double earliest = std::max(a.lastCrossing, b.firstCrossing - b.period);
    const double latest = std::min(a.lastCrossing + a.period, b.firstCrossing);
    return (earliest + latest) / 2;
}

bool backToBack(const Run& a, const Run& b) {
    return b.firstCrossing - a.lastCrossing < a.period + b.period;
}

// The last sound after a tone's last crossing, its short fade included.
double soundEnd(const std::vector<float>& samples, double from) {
    auto i = static_cast<std::size_t>(from);
    while (i + 1 < samples.size() && samples[i + 1] != 0.0f) ++i;
    return static_cast<double>(i + 1);
}

std::vector<Tone> findTones(const std::vector<float>& samples, double rate) {
    const std::vector<Run> runs = findRuns(risingCrossings(samples), rate);
    std::vector<Tone> tones;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const bool afterOne = k > 0 && backToBack(runs[k - 1], runs[k]);
        const bool beforeOne = k + 1 < runs.size() && backToBack(runs[k], runs[k + 1]);
        const double start = afterOne ? seamBetween(runs[k - 1], runs[k]) : runs[k].firstCrossing;
        const double end =
            beforeOne ? seamBetween(runs[k], runs[k + 1]) : soundEnd(samples, runs[k].lastCrossing);
        tones.push_back({start / rate, end / rate, rate / runs[k].period});
    }
    return tones;
}

bool isSuccessSignal(const std::vector<Tone>& tones) {
    if (tones.size() != 9) return false;
    for (std::size_t k = 0; k < tones.size(); ++k) {
        const double wanted = 100.0 + 50.0 * static_cast<double>(k);
        const double length = tones[k].end - tones[k].start;
        if (std::abs(tones[k].frequency - wanted) > 0.03 * wanted) return false;
        if (length < 0.045 || length > 0.065) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tone_analysis_tool SAMPLES.raw SAMPLE_RATE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const double rate = std::atof(argv[2]);
    if (!in || rate <= 0) {
        std::cerr << "cannot read " << argv[1] << '\n';
        return 2;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));

    const std::vector<Tone> tones = findTones(samples, rate);
    for (const Tone& tone : tones) {
        std::printf("%8.1f Hz  from %8.4f s  for %5.1f ms\n", tone.frequency, tone.start,
                    (tone.end - tone.start) * 1000);
    }
    if (!isSuccessSignal(tones)) {
        std::cerr << "expected nine tones of about 55 ms rising from 100 Hz by 50 to 500 Hz\n";
        return 1;
    }
    return 0;
}
