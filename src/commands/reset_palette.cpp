// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/palette_commands.h"

namespace krombix {

Point resetPalette(Editor& editor) {
    for (int i = 0; i < kPaletteSize; ++i)
        editor.store.working.copyEntryFrom(editor.store.loaded, i);
    return Point::Refresh;
}

}  // namespace krombix
