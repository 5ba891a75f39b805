// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/median_cut.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace krombix {

namespace {

struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sums{};
    std::array<double, 3> spread{};  // each axis's sum of squared distances from the mean
    bool cuttable = false;
};

// Each count is taken as its pixels all at their mean: within a grid cube they differ little.
Box boxOf(const std::vector<ColourCount>& counts, std::size_t begin, std::size_t end) {
    Box box{begin, end};
    std::array<double, 3> squares{};
    std::array<std::uint8_t, 3> low{255, 255, 255}, high{};
    for (std::size_t i = begin; i < end; ++i) {
        const ColourCount& c = counts[i];
        box.count += c.count;
        for (int axis = 0; axis < 3; ++axis) {
            box.sums[axis] += c.sums[axis];
            const double sum = static_cast<double>(c.sums[axis]);
            squares[axis] += sum * sum / static_cast<double>(c.count);
            low[axis] = std::min(low[axis], c.position[axis]);
            high[axis] = std::max(high[axis], c.position[axis]);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const double sum = static_cast<double>(box.sums[axis]);
        box.spread[axis] =
            std::max(0.0, squares[axis] - sum * sum / static_cast<double>(box.count));
        box.cuttable = box.cuttable || low[axis] < high[axis];
    }
    return box;
}

double error(const Box& box) {
    return box.spread[0] + box.spread[1] + box.spread[2];
}

// The axis of the largest spread among those on which the box's counts differ.
int axisToCut(const std::vector<ColourCount>& counts, const Box& box) {
    int best = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] =
            std::minmax_element(counts.begin() + static_cast<std::ptrdiff_t>(box.begin),
                                counts.begin() + static_cast<std::ptrdiff_t>(box.end),
                                [axis](const ColourCount& a, const ColourCount& b) {
                                    return a.position[axis] < b.position[axis];
                                });
        if (low->position[axis] == high->position[axis]) continue;
        if (best < 0 || box.spread[axis] > box.spread[best]) best = axis;
    }
    return best;
}

// The grid line at the median pixel along `axis`, moved so that neither side is empty.
int medianLine(const std::vector<ColourCount>& counts, const Box& box, int axis) {
    std::array<std::uint64_t, 256> perLine{};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        perLine[counts[i].position[axis]] += counts[i].count;
    }
    int highest = 255;
    while (perLine[highest] == 0) --highest;
    std::uint64_t below = 0;
    int line = 0;
    for (; line < highest; ++line) {
        below += perLine[line];
        if (below * 2 >= box.count) break;
    }
    // Lines at or below `line` go left; the highest one always stays right.
    line = std::min(line, highest - 1);
    while (line > 0 && perLine[line] == 0) --line;
    return line;
}

std::pair<Box, Box> cut(std::vector<ColourCount>& counts, const Box& box) {
    const int axis = axisToCut(counts, box);
    const int line = medianLine(counts, box, axis);
    const auto middle =
        std::partition(counts.begin() + static_cast<std::ptrdiff_t>(box.begin),
                       counts.begin() + static_cast<std::ptrdiff_t>(box.end),
                       [axis, line](const ColourCount& c) { return c.position[axis] <= line; });
    const auto split = static_cast<std::size_t>(middle - counts.begin());
    return {boxOf(counts, box.begin, split), boxOf(counts, split, box.end)};
}

std::uint8_t meanComponent(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>((sum + count / 2) / count);
}

}  // namespace

std::vector<Rgb> medianCut(std::vector<ColourCount> counts, int wanted) {
    std::erase_if(counts, [](const ColourCount& c) { return c.count == 0; });
    std::vector<Box> boxes;
    if (!counts.empty()) boxes.push_back(boxOf(counts, 0, counts.size()));
    while (static_cast<int>(boxes.size()) < wanted) {
        auto worst = boxes.end();
        for (auto box = boxes.begin(); box != boxes.end(); ++box) {
            if (box->cuttable && (worst == boxes.end() || error(*box) > error(*worst))) {
                worst = box;
            }
        }
        if (worst == boxes.end()) break;
        auto [left, right] = cut(counts, *worst);
        *worst = left;
        boxes.push_back(right);
    }
    std::vector<Rgb> colours;
    for (const Box& box : boxes) {
        colours.push_back({meanComponent(box.sums[0], box.count),
                           meanComponent(box.sums[1], box.count),
                           meanComponent(box.sums[2], box.count)});
    }
    return colours;
}

}  // namespace krombix
