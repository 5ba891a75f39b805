// SPDX-License-Identifier: GPL-2.0-or-later
// The page's read-only view of the working table, exported to the page's scripts.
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

}  // namespace krombix

// 768 bytes of red, green and blue as the screen shows them, then the entry under edit; none
// while no editor runs.
extern "C" __attribute__((used)) const unsigned char* krombix_palette_view() {
    if (krombix::watched == nullptr) return nullptr;
    krombix::viewPalette(krombix::watched->store, krombix::watched->colourNumber, krombix::view);
    static unsigned char bytes[3 * 256 + 1];
    for (std::size_t i = 0; i < krombix::view.rgb.size(); ++i) bytes[i] = krombix::view.rgb[i];
    bytes[3 * 256] = krombix::view.current;
    return bytes;
}
