// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/key_dispatch.h"

#include "commands/palette_commands.h"
#include "core/menu_bar.h"
#include "core/shutdown.h"
#include "core/stepping.h"
#include "machine/machine.h"

namespace krombix {

namespace {

constexpr char kEsc = 27;
constexpr char kEnter = 13;

// An extended key is character 0 and its scan code; only the scan code tells them apart.
std::optional<Point> dispatchExtendedKey(Editor& editor, unsigned char scanCode) {
    switch (scanCode) {
        case scan::kUp:
            return stepUp(editor);
        case scan::kDown:
            return stepDown(editor);
        case scan::kRight:
            return menuRight(editor);
        case scan::kLeft:
            return menuLeft(editor);
        default:
            return std::nullopt;
    }
}

}  // namespace

Point dispatchKey(Editor& editor) {
    for (;;) {
        std::string key = editor.console.poll();
        if (key.empty()) {
            // Nothing waiting: sleep until input may have come instead of asking again at once.
            editor.console.idle();
            continue;
        }
        if (key == "0") return zeroPalette(editor);
        if (key == std::string(1, kEsc)) return shutDown(editor);
        if (key == std::string(1, kEnter)) return dispatchEnter(editor);
        if (key.size() < 2) continue;
        if (auto point = dispatchExtendedKey(editor, static_cast<unsigned char>(key.back()))) {
            return *point;
        }
    }
}

Point dispatchEnter(Editor& editor) {
    if (editor.menuItem < menu::kRayTrace) return Point::Poll;
    if (editor.menuItem == menu::kRayTrace) return enterRayTraceValues(editor);
    if (editor.menuItem == menu::kLoad) return loadPalette(editor);
    if (editor.menuItem == menu::kSave) return savePalette(editor);
    return resetPalette(editor);
}

}  // namespace krombix
