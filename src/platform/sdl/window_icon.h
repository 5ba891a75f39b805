// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace krombix {

// The program's icon: the 16 standard colours of its screen as a 4 x 4 grid on a grey plate
// darker than any of them but black, `size` x `size` pixels of 0xAARRGGBB, row by row; transparent
// round the plate. The window shows it, and the build writes it out for the desktop's icon theme.
std::vector<std::uint32_t> drawWindowIcon(int size);

// The same plate for a system that crops an app's icon to its own shape: opaque to the edges,
// the sixteen cells inside the middle circle of four fifths of the side, which every crop keeps.
std::vector<std::uint32_t> drawMaskableIcon(int size);

}  // namespace krombix
