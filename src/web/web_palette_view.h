// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace krombix {

struct Editor;

// The editor of the run that starts, for the page's palette view to read; none between runs.
void watchEditorForThePage(const Editor& editor);
void forgetEditorForThePage();
// 768 bytes of red, green and blue as the screen shows them, then the entry under edit and the
// menu item (1..9); none while no editor runs.
const std::uint8_t* paletteViewForThePage();
// The working table as the editor holds it, unclamped: red, green and blue of each entry in
// turn; none while no editor runs.
const std::int16_t* workingTableForThePage();

}  // namespace krombix
