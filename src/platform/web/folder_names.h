// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krombix {

// The name under which a file from the user's disk goes into the page's folder: its own name
// when PLOAD can take it as typed, else one that it can. `name` is UTF-8, composed (NFC) by the
// page, which the browser's keys give too. Blanks, commas, wildcards, control characters and
// characters that code page 437 lacks become '_'; a name longer than line entry takes is
// shortened before its extension; "none" and "NONE", which cancel the question, get a '_' added.
std::string loadableName(std::string_view name);

// The one name among `names` that is `wanted` in another case (ASCII letters), or nothing when
// none or more than one is. The screen shows names in capitals, so PLOAD of FIRE.MAP finds
// fire.map.
std::optional<std::string> onlyNameInOtherCase(std::string_view wanted,
                                               const std::vector<std::string>& names);

}  // namespace krombix
