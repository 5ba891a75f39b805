// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "state/editor.h"

namespace krombix {

// Up and Down: one level of 64 on the selected components, or the next or previous entry.
Point stepUp(Editor& editor);
Point stepDown(Editor& editor);

}  // namespace krombix
