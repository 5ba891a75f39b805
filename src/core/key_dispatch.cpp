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
Task<std::optional<Point>> dispatchExtendedKey(Editor& editor, unsigned char scanCode) {
    switch (scanCode) {
        case scan::kUp:
            co_return co_await stepUp(editor);
        case scan::kDown:
            co_return co_await stepDown(editor);
        case scan::kRight:
            co_return menuRight(editor);
        case scan::kLeft:
            co_return menuLeft(editor);
        default:
            co_return std::nullopt;
    }
}

}  // namespace

Task<Point> dispatchKey(Editor& editor) {
    for (;;) {
        std::string key = editor.console.poll();
        if (key.empty()) {
            // Nothing waiting: sleep until input may have come instead of asking again at once.
            co_await editor.console.idle();
            continue;
        }
        if (key == "0") co_return co_await zeroPalette(editor);
        if (key == std::string(1, kEsc)) shutDown(editor);
        if (key == std::string(1, kEnter)) co_return co_await dispatchEnter(editor);
        if (key.size() < 2) continue;
        const auto scanCode = static_cast<unsigned char>(key.back());
        const std::optional<Point> point = co_await dispatchExtendedKey(editor, scanCode);
        if (point) co_return *point;
    }
}

Task<Point> dispatchEnter(Editor& editor) {
    if (editor.menuItem < menu::kRayTrace) co_return Point::Poll;
    if (editor.menuItem == menu::kRayTrace) co_return co_await enterRayTraceValues(editor);
    if (editor.menuItem == menu::kLoad) co_return co_await loadPalette(editor);
    if (editor.menuItem == menu::kSave) co_return co_await savePalette(editor);
    co_return resetPalette(editor);
}

}  // namespace krombix
