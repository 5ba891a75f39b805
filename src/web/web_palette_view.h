// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace krombix {

struct Editor;

// The editor of the run that starts, for the page's palette view to read; none between runs.
void watchEditorForThePage(const Editor& editor);
void forgetEditorForThePage();
// 768 bytes of red, green and blue as the screen shows them, then the entry under edit; none
// while no editor runs.
const std::uint8_t* paletteViewForThePage();

}  // namespace krombix
