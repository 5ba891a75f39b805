// Finds the tones in raw mono audio (32-bit float, little-endian) and checks them against the
// success signal: nine tones of one clock tick (about 55 ms), 100 Hz rising by 50 to 500 Hz.
//   tone_analysis_tool SAMPLES.raw SAMPLE_RATE
// Exit status: 0 found, 1 not found, 2 unreadable input.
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

// Runs of periods of one pitch; a period longer than 1/30 s is a pause between tones. A tone
// ends and the next begins halfway between their crossings; a run of fewer than three periods
// is the seam between two tones, not a tone.
std::vector<Tone> findTones(const std::vector<float>& samples, double rate) {
    const std::vector<double> crossings = risingCrossings(samples);
    std::vector<Tone> tones;
    std::size_t first = 0;
    auto close = [&](std::size_t last) {
        if (last - first < 3) return;
        const double period = (crossings[last] - crossings[first]) / static_cast<double>(last - first);
        tones.push_back({crossings[first] / rate, (crossings[last] + period) / rate, rate / period});
    };
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        const double period = crossings[i] - crossings[i - 1];
        const double runPeriod = i - 1 > first ? (crossings[i - 1] - crossings[first]) /
                                                     static_cast<double>(i - 1 - first)
                                               : period;
        if (period > rate / 30.0 || std::abs(period - runPeriod) > 0.04 * runPeriod) {
            close(i - 1);
            first = i - 1;
            if (period > rate / 30.0) first = i;
        }
    }
    if (!crossings.empty()) close(crossings.size() - 1);
    // Back to back, the seam lies between one tone's last crossing and the next one's first.
    for (std::size_t k = 1; k < tones.size(); ++k) {
        if (tones[k].start - tones[k - 1].end < 1.5 / tones[k - 1].frequency) {
            const double seam = (tones[k - 1].end + tones[k].start) / 2;
            tones[k - 1].end = tones[k].start = seam;
        }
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
