// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/task.h"
#include "state/editor.h"

namespace krombix {

// The poll point: waits for a key that has a handler and hands control to it.
Task<Point> dispatchKey(Editor& editor);
Task<Point> dispatchEnter(Editor& editor);

}  // namespace krombix
