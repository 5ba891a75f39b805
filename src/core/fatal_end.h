// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/failure.h"
#include "state/editor.h"

namespace krombix {

// A failure that no handler can take: the report on the standard output, then the end.
[[noreturn]] void fatalEnd(Editor& editor, const Failure& failure);

}  // namespace krombix
