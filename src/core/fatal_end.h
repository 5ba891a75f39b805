// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/failure.h"
#include "services/task.h"
#include "state/editor.h"

namespace krombix {

// A failure that no handler can take: the report on the standard output, then the end. It ends
// by throwing ProgramEnd.
Task<> fatalEnd(Editor& editor, Failure failure);

}  // namespace krombix
