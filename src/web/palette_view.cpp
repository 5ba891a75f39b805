// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/palette_view.h"

#include <algorithm>

#include "machine/screen_image.h"
#include "state/palette_store.h"

namespace krombix {

namespace {

// As the colour window shows a component: a register level held to 0..63.
std::uint8_t shownLevel(std::int16_t stored) {
    const float level = std::clamp(toScale63(stored), 0.0f, 63.0f);
    return toScreenLevel(static_cast<std::uint8_t>(level));
}

}  // namespace

void viewPalette(const PaletteStore& store, float colourNumber, PaletteView& view) {
    const PaletteTable& working = store.working;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        view.rgb[3 * i] = shownLevel(working.red[i]);
        view.rgb[3 * i + 1] = shownLevel(working.green[i]);
        view.rgb[3 * i + 2] = shownLevel(working.blue[i]);
    }
    view.current = static_cast<std::uint8_t>(std::clamp(currentIndex(colourNumber), 0, 255));
}

}  // namespace krombix
