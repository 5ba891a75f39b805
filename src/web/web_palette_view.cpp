// SPDX-License-Identifier: GPL-2.0-or-later
// The page's read-only view of the working table, for the page's scripts.
#include "web/web_palette_view.h"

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
    static std::uint8_t bytes[3 * 256 + 1];
    for (std::size_t i = 0; i < view.rgb.size(); ++i) bytes[i] = view.rgb[i];
    bytes[3 * 256] = view.current;
    return bytes;
}

}  // namespace krombix
