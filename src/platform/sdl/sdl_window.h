// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL_render.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include <memory>

#include "platform/frame/frame_converter.h"
#include "platform/sdl/frame_placement.h"
#include "platform/sdl/opening_scale.h"

namespace krombix {

// The window: the frame drawn straight into the window's own surface at the largest
// whole-number scale that fits, centred on black. No renderer: a 640 x 480 frame needs no
// graphics driver, and none is loaded, except on a high-density display, where the surface
// would be scaled from points and the frame is placed in real pixels through one.
class SdlWindow {
public:
    // Opens at the largest whole scale of the frame that fits the display. Nothing when the
    // window cannot be made.
    static std::unique_ptr<SdlWindow> open();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Draws the rewritten rows of the frame into the window and shows them.
    void show(const FrameConverter& frame, RowSpan rows);
    // Draws the whole frame again, as after the window was uncovered or resized.
    void redraw();
    // The window manager frames the window some time after it opens, and only then is its
    // frame known: where it pushes the opening window out of the usable area, the window takes
    // the next scale that fits. Called at the window's events until it has been framed.
    void fitWithinFrame();

private:
    SdlWindow() = default;
    // Copies rows of the frame to their place in the window, scaled; gives the area drawn.
    SDL_Rect drawRows(SDL_Surface* target, const Placement& place, int first, int count);
    // Takes a frame of a new height; false when SDL cannot hold it.
    bool takeFrame(const FrameConverter& frame);
    void updateTexture(const FrameConverter& frame, RowSpan rows);
    void renderFrame();

    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_ = nullptr;      // the converter's pixels, not a copy
    SDL_Renderer* renderer_ = nullptr;  // only on a high-density display
    SDL_Texture* texture_ = nullptr;    // the frame, with the renderer
    int frameHeight_ = 0;               // 0 until the first frame
    Extent usable_;
    int openingScale_ = 0;  // 0 once the window manager's frame has been taken into account
};

}  // namespace krombix
