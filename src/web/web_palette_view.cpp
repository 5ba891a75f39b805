// SPDX-License-Identifier: GPL-2.0-or-later
// The page's read-only view of the working table, for the page's scripts.
#include "web/web_palette_view.h"

#include <cstdint>

#include "state/editor.h"
#include "web/palette_view.h"

namespace krombix {

namespace {
const Editor* watched = nullptr;
PaletteView view;
}  // namespace

void watchEditorForThePage(const Editor& editor) {
    watched = &editor;
}

void forgetEditorForThePage() {
    watched = nullptr;
}

const std::uint8_t* paletteViewForThePage() {
    if (watched == nullptr) return nullptr;
    viewPalette(watched->store, watched->colourNumber, view);
    static std::uint8_t bytes[3 * 256 + 2];
    for (std::size_t i = 0; i < view.rgb.size(); ++i) bytes[i] = view.rgb[i];
    bytes[3 * 256] = view.current;
    bytes[3 * 256 + 1] = static_cast<std::uint8_t>(watched->menuItem);
    return bytes;
}

const std::int16_t* workingTableForThePage() {
    if (watched == nullptr) return nullptr;
    static std::int16_t values[3 * 256];
    const PaletteTable& working = watched->store.working;
    for (std::size_t i = 0; i < 256; ++i) {
        values[3 * i] = working.red[i];
        values[3 * i + 1] = working.green[i];
        values[3 * i + 2] = working.blue[i];
    }
    return values;
}

}  // namespace krombix
