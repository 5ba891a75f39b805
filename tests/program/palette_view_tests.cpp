// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/palette_view.h"

#include <gtest/gtest.h>

#include "state/palette_store.h"

namespace krombix {
namespace {

// Stored components as the colour window shows them: on the register's 0..63, held there, in
// the screen's 8-bit levels.
TEST(PaletteView, ShowsEachEntryInTheScreensLevelsAndTheEntryUnderEdit) {
    const std::pair<std::int16_t, std::uint8_t> levels[] = {
        {0, 0},     {2, 0},  {3, 4},      {128, 130},   {255, 255},
        {300, 255}, {-3, 0}, {-32768, 0}, {32767, 255},
    };
    PaletteStore store;
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        store.working.red[i] = levels[i].first;
        store.working.blue[i] = levels[i].first;
    }
    store.loaded.green.fill(255);  // only the working table is shown
    PaletteView view;
    viewPalette(store, 77, view);
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        EXPECT_EQ(view.rgb[3 * i], levels[i].second) << "stored " << levels[i].first;
        EXPECT_EQ(view.rgb[3 * i + 1], 0);
        EXPECT_EQ(view.rgb[3 * i + 2], levels[i].second);
    }
    EXPECT_EQ(view.current, 77);
}

}  // namespace
}  // namespace krombix
