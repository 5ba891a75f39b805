#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <memory>

#include "platform/sdl/frame_converter.h"
#include "platform/sdl/frame_placement.h"

namespace krombix {

// The window: the frame drawn straight into the window's own surface at the largest
// whole-number scale that fits, centred on black. No renderer: a 640 x 480 frame needs no
// graphics driver, and none is loaded.
class SdlWindow {
public:
    static constexpr int kInitialWidth = 640;
    static constexpr int kInitialHeight = 480;

    // Nothing when the window cannot be made.
    static std::unique_ptr<SdlWindow> open();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Draws the rewritten rows of the frame into the window and shows them.
    void show(const FrameConverter& frame, RowSpan rows);
    // Draws the whole frame again, as after the window was uncovered or resized.
    void redraw();

private:
    SdlWindow() = default;
    // Copies rows of the frame to their place in the window, scaled; gives the area drawn.
    SDL_Rect drawRows(SDL_Surface* target, const Placement& place, int first, int count);

    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_ = nullptr;  // the converter's pixels, not a copy
    int frameHeight_ = 0;           // 0 until the first frame
};

}  // namespace krombix
