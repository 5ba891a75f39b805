// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/colour_path.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace krombix {

namespace {

// Past this many rounds the path is left as it stands: each round shortens it, and it ends long
// before this in practice.
constexpr int kMostRounds = 100;
constexpr double kGain = 1e-9;

int lightness(const Rgb& c) {
    return 299 * c.red + 587 * c.green + 114 * c.blue;
}

std::size_t darkest(const std::vector<Rgb>& colours) {
    std::size_t found = 0;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        if (lightness(colours[i]) < lightness(colours[found])) found = i;
    }
    return found;
}

class Distances {
public:
    explicit Distances(const std::vector<Rgb>& colours) : size_(colours.size()) {
        table_.resize(size_ * size_);
        for (std::size_t a = 0; a < size_; ++a) {
            for (std::size_t b = 0; b < size_; ++b) {
                table_[a * size_ + b] = colourDistance(colours[a], colours[b]);
            }
        }
    }
    double operator()(std::size_t a, std::size_t b) const { return table_[a * size_ + b]; }

private:
    std::size_t size_;
    std::vector<double> table_;
};

std::vector<std::size_t> nearestNeighbourPath(const Distances& distance, std::size_t size,
                                              std::size_t start) {
    std::vector<std::size_t> path{start};
    std::vector<bool> visited(size);
    visited[start] = true;
    while (path.size() < size) {
        std::size_t next = size;
        for (std::size_t i = 0; i < size; ++i) {
            if (!visited[i] &&
                (next == size || distance(path.back(), i) < distance(path.back(), next)))
                next = i;
        }
        visited[next] = true;
        path.push_back(next);
    }
    return path;
}

// Reversing path[i..j] changes only the links into and out of the stretch; the first entry
// stays first, and the last link may go, since the path has an open end.
bool shortenOnce(const Distances& distance, std::vector<std::size_t>& path) {
    bool shortened = false;
    const std::size_t n = path.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            double before = distance(path[i - 1], path[i]);
            double after = distance(path[i - 1], path[j]);
            if (j + 1 < n) {
                before += distance(path[j], path[j + 1]);
                after += distance(path[i], path[j + 1]);
            }
            if (after < before - kGain) {
                std::reverse(path.begin() + static_cast<std::ptrdiff_t>(i),
                             path.begin() + static_cast<std::ptrdiff_t>(j + 1));
                shortened = true;
            }
        }
    }
    return shortened;
}

}  // namespace

double colourDistance(const Rgb& a, const Rgb& b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return std::sqrt(static_cast<double>(red * red + green * green + blue * blue));
}

std::vector<Rgb> orderAlongPath(const std::vector<Rgb>& colours) {
    if (colours.empty()) return {};
    const Distances distance(colours);
    std::vector<std::size_t> path =
        nearestNeighbourPath(distance, colours.size(), darkest(colours));
    for (int round = 0; round < kMostRounds && shortenOnce(distance, path); ++round) {
    }
    std::vector<Rgb> ordered;
    for (std::size_t i : path) ordered.push_back(colours[i]);
    return ordered;
}

}  // namespace krombix
