// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/frame.h"

#include "services/cp437.h"

namespace krombix {

namespace {

// Written with the box-drawing characters they show; the screen speaks code page 437.
constexpr const char* kSeparatorRight =
    "│               ├─────────────────────────────┼────────────────────────────┤";
constexpr const char* kSeparatorFull =
    "├──────────────────────────────────────────────────────────────────────────┤";

constexpr std::array<const char*, kFrameRows> kRowsUtf8 = {
    "┌───────────────┬─────────────────────────────┬────────────────────────────┐",
    "│               │       COLOR INFO            │       RAY TRACE INFO       │",
    kSeparatorRight,
    "│               │ RED  :                      │ RED  :                     │",
    kSeparatorRight,
    "│               │ GREEN:                      │ GREEN:                     │",
    kSeparatorRight,
    "│               │ BLUE :                      │ BLUE :                     │",
    "├───────────────┼─────────────────────────────┼────────────────────────────┤",
    "│ COLOR WINDOW  │ PAL #:                      │ MAP  :                     │",
    "├───────────────┴─────────────────────────────┼────────────────────────────┤",
    "│ PALETTE NAME:                               │  COLOR NUMBER 0    OF 256  │",
    "╞═════════════════════════════════════════════╧════════════════════════════╡",
    "│          red  green  blue  all  col#  ray#  pload  psave  reset          │",
    kSeparatorFull,
    "│                      HIT 0 TO ZERO OUT A PALETTE                         │",
    kSeparatorFull,
    "│     KROMBIX  -  256-colour palette editor  -  arrows, Enter and Esc      │",
    "└──────────────────────────────────────────────────────────────────────────┘",
};

static_assert(std::string_view(kRowsUtf8[15]).find(kFrameMessage) != std::string_view::npos);

}  // namespace

const std::array<std::string, kFrameRows>& frameRows() {
    static const std::array<std::string, kFrameRows> rows = [] {
        std::array<std::string, kFrameRows> converted;
        for (std::size_t i = 0; i < kRowsUtf8.size(); ++i) {
            converted[i] = utf8ToCp437(kRowsUtf8[i]).value_or(std::string(kFrameWidth, '?'));
        }
        return converted;
    }();
    return rows;
}

void drawFrame(Editor& editor) {
    for (const std::string& row : frameRows()) editor.console.printLine(row);
}

}  // namespace krombix
