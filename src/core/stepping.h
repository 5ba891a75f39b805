// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/task.h"
#include "state/editor.h"

namespace krombix {

// Up and Down: one level of 64 on the selected components, or the next or previous entry.
Task<Point> stepUp(Editor& editor);
Task<Point> stepDown(Editor& editor);

}  // namespace krombix
