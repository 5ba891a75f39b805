// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/screen_reading.h"

namespace krombix {

std::string announcementOf(const ScreenReading& before, const ScreenReading& now) {
    std::string said;
    const auto say = [&said](const std::string& sentence) {
        if (sentence.empty()) return;
        if (!said.empty()) said += ' ';
        said += sentence;
        said += '.';
    };
    if (now.message != before.message) say(now.message);
    if (now.menuItem != before.menuItem) say(now.menuItem);
    if (now.entry != before.entry) say(now.entry);
    return said;
}

}  // namespace krombix
