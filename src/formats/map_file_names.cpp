// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/map_file_names.h"

#include "services/conversions.h"

namespace krombix {

namespace {

constexpr std::string_view kEnding = ".map";
constexpr std::size_t kLongestBase = 12 - kEnding.size();
constexpr std::string_view kNoTitle = "palette";

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Cut to `length`, with no '.', '_' or '-' left dangling at the end.
std::string cutTo(std::string base, std::size_t length) {
    if (base.size() > length) base.resize(length);
    while (!base.empty() && (base.back() == '_' || base.back() == '.' || base.back() == '-'))
        base.pop_back();
    return base;
}

// Each run of other characters becomes one '_'; none leads with '.' or '_' (a hidden file). A
// title that is a MAP file's name already loses its ending, which would come twice.
std::string baseOf(std::string_view title) {
    if (title.size() >= kEnding.size() &&
        toLower(std::string(title.substr(title.size() - kEnding.size()))) == kEnding)
        title.remove_suffix(kEnding.size());
    std::string base;
    for (char c : title) {
        if (isNameCharacter(c)) {
            base += c;
        } else if (base.empty() || base.back() != '_') {
            base += '_';
        }
    }
    const std::size_t first = base.find_first_not_of("._");
    base = cutTo(first == std::string::npos ? std::string() : base.substr(first), kLongestBase);
    if (base.empty() || toLower(base) == "none") return std::string(kNoTitle);
    return base;
}

}  // namespace

MapFileNames::MapFileNames(const std::vector<std::string>& taken) {
    for (const std::string& name : taken) taken_.insert(toLower(name));
}

bool MapFileNames::take(const std::string& name) {
    return taken_.insert(toLower(name)).second;
}

std::optional<std::string> MapFileNames::nameFor(std::string_view title) {
    const std::string base = baseOf(title);
    std::string name = base + std::string(kEnding);
    if (take(name)) return name;
    unsigned& number = numbers_.try_emplace(toLower(base), 2).first->second;
    for (;; ++number) {
        std::string suffix(1, '-');
        suffix += std::to_string(number);
        if (suffix.size() >= kLongestBase) return std::nullopt;
        name = cutTo(base, kLongestBase - suffix.size()) + suffix + std::string(kEnding);
        if (take(name)) return name;
    }
}

}  // namespace krombix
