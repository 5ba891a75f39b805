// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "platform/terminal/terminal_colours.h"

namespace krombix {

// What the environment tells of the terminal's colours, as the variables give it.
struct ColourEnvironment {
    const char* colorTerm = nullptr;  // COLORTERM, null when unset
    const char* term = nullptr;       // TERM, null when unset
    std::vector<std::string> terminfoFolders;
};

ColourEnvironment colourEnvironment();

// 24-bit colour when COLORTERM is truecolor or 24bit, when TERM names a direct-colour entry
// (*-direct), or when TERM's terminfo entry has the RGB or Tc capability; else nothing, and
// the terminal itself may be asked.
std::optional<ColourDepth> announcedColourDepth(const ColourEnvironment& environment);

// Whether the terminal may be asked at all: the Linux console takes neither the query nor a
// title, and prints what it does not understand.
bool terminalCanBeAsked(const char* term);

// Asks the terminal whether it keeps a 24-bit colour: sets one, requests the SGR state back
// (DECRQSS), then the device attributes, which every terminal answers, so that their answer
// ends the wait at once where the state is not reported. No answer by the timeout is taken as
// 256 colours.
class ColourQuery {
public:
    static constexpr Instant kTimeout = std::chrono::milliseconds(500);
    static constexpr std::string_view kQuery = "\x1b[38;2;12;34;56m\x1bP$qm\x1b\\\x1b[c\x1b[0m";

    // The query has been written.
    void sent(Instant now);
    // A reply the key decoder has set aside (a device control string or the attributes).
    void take(std::string_view reply);

    bool waiting(Instant now) const;
    // When the wait ends at the latest, while it lasts; nothing once answered or past it.
    std::optional<Instant> deadline(Instant now) const;
    // The depth once the answer is in or the time is up; nothing before, or when never asked.
    std::optional<ColourDepth> depth(Instant now) const;

private:
    std::optional<Instant> deadline_;
    bool keepsDirectColour_ = false;
    bool answered_ = false;
};

// Whether a DECRQSS reply on SGR holds the 24-bit colour of the query, in either the
// semicolon (38;2;12;34;56) or the colon form (38:2::12:34:56, 38:2:12:34:56).
bool replyKeepsQueryColour(std::string_view reply);

// The title that says the colours shown are the nearest of 256.
inline constexpr std::string_view kApproximatedColoursTitle =
    "KROMBIX - colours approximated (256 colours)";

}  // namespace krombix
