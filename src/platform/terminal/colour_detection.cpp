// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/colour_detection.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/terminal/terminfo_entry.h"

namespace krombix {

namespace {

constexpr std::string_view kStatusReplyStart = "\x1bP";
constexpr std::string_view kAttributesReplyStart = "\x1b[?";

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

// The SGR parameters one number after another, sub-parameters included.
std::vector<std::string_view> sgrNumbers(std::string_view parameters) {
    std::vector<std::string_view> numbers;
    for (std::string_view parameter : split(parameters, ';')) {
        std::vector<std::string_view> parts = split(parameter, ':');
        // 38:2:<colour space>:r:g:b has a place for its colour space, which the others lack.
        if (parts.size() == 6 && parts[1] == "2") parts.erase(parts.begin() + 2);
        numbers.insert(numbers.end(), parts.begin(), parts.end());
    }
    return numbers;
}

}  // namespace

ColourEnvironment colourEnvironment() {
    return {std::getenv("COLORTERM"), std::getenv("TERM"), terminfoFolders()};
}

std::optional<ColourDepth> announcedColourDepth(const ColourEnvironment& environment) {
    if (colourDepthFromColorTerm(environment.colorTerm) == ColourDepth::Direct) {
        return ColourDepth::Direct;
    }
    if (environment.term == nullptr || *environment.term == '\0') return std::nullopt;
    const std::string_view term(environment.term);
    if (term.ends_with("-direct")) return ColourDepth::Direct;
    if (hasDirectColourCapability(readTerminfoEntry(term, environment.terminfoFolders))) {
        return ColourDepth::Direct;
    }
    return std::nullopt;
}

bool terminalCanBeAsked(const char* term) {
    return term == nullptr || !std::string_view(term).starts_with("linux");
}

void ColourQuery::sent(Instant now) {
    deadline_ = now + kTimeout;
}

void ColourQuery::take(std::string_view reply) {
    if (!deadline_ || answered_) return;
    if (reply.starts_with(kStatusReplyStart)) {
        keepsDirectColour_ = keepsDirectColour_ || replyKeepsQueryColour(reply);
    } else if (reply.starts_with(kAttributesReplyStart)) {
        answered_ = true;
    }
}

bool ColourQuery::waiting(Instant now) const {
    return deadline_ && !answered_ && now < *deadline_;
}

std::optional<Instant> ColourQuery::deadline(Instant now) const {
    if (!waiting(now)) return std::nullopt;
    return deadline_;
}

std::optional<ColourDepth> ColourQuery::depth(Instant now) const {
    if (!deadline_ || waiting(now)) return std::nullopt;
    return keepsDirectColour_ ? ColourDepth::Direct : ColourDepth::Indexed256;
}

bool replyKeepsQueryColour(std::string_view reply) {
    // ESC P Ps $ r <parameters> m ESC backslash
    const std::size_t start = reply.find("$r");
    const std::size_t end = reply.rfind('m');
    if (start == std::string_view::npos || end == std::string_view::npos || end < start + 2) {
        return false;
    }
    const std::vector<std::string_view> numbers =
        sgrNumbers(reply.substr(start + 2, end - start - 2));
    static constexpr std::string_view kColour[] = {"38", "2", "12", "34", "56"};
    return std::search(numbers.begin(), numbers.end(), std::begin(kColour), std::end(kColour)) !=
           numbers.end();
}

}  // namespace krombix
