// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/opening_scale.h"

#include <algorithm>

namespace krombix {

int openingScale(Extent usable, WindowFrame frame, Extent content) {
    if (content.width <= 0 || content.height <= 0) return 1;
    const int width = usable.width - frame.left - frame.right;
    const int height = usable.height - frame.top - frame.bottom;
    return std::max(1, std::min(width / content.width, height / content.height));
}

}  // namespace krombix
