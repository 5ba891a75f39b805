// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/frame_placement.h"

#include <algorithm>

namespace krombix {

Placement placeFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
    int scale = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
    int width = frameWidth * scale, height = frameHeight * scale;
    if (scale == 0) {
        bool widthLimits = static_cast<long long>(windowWidth) * frameHeight <=
                           static_cast<long long>(windowHeight) * frameWidth;
        width =
            widthLimits
                ? windowWidth
                : static_cast<int>(static_cast<long long>(windowHeight) * frameWidth / frameHeight);
        height =
            widthLimits
                ? static_cast<int>(static_cast<long long>(windowWidth) * frameHeight / frameWidth)
                : windowHeight;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace krombix
