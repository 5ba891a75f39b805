// SPDX-License-Identifier: GPL-2.0-or-later
// The page's read-only view of the working table, exported to the page's scripts.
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

}  // namespace krombix

// 768 bytes of red, green and blue as the screen shows them, then the entry under edit and the
// menu item (1..9); none while no editor runs.
extern "C" __attribute__((used)) const unsigned char* krombix_palette_view() {
    if (krombix::watched == nullptr) return nullptr;
    krombix::viewPalette(krombix::watched->store, krombix::watched->colourNumber, krombix::view);
    static unsigned char bytes[3 * 256 + 2];
    for (std::size_t i = 0; i < krombix::view.rgb.size(); ++i) bytes[i] = krombix::view.rgb[i];
    bytes[3 * 256] = krombix::view.current;
    bytes[3 * 256 + 1] = static_cast<unsigned char>(krombix::watched->menuItem);
    return bytes;
}

// The working table as the editor holds it, unclamped: red, green and blue of each entry in
// turn; none while no editor runs.
extern "C" __attribute__((used)) const std::int16_t* krombix_working_table() {
    if (krombix::watched == nullptr) return nullptr;
    static std::int16_t values[3 * 256];
    const krombix::PaletteTable& working = krombix::watched->store.working;
    for (std::size_t i = 0; i < 256; ++i) {
        values[3 * i] = working.red[i];
        values[3 * i + 1] = working.green[i];
        values[3 * i + 2] = working.blue[i];
    }
    return values;
}
