#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <memory>

#include "platform/sdl/frame_converter.h"

namespace krombix {

// The window: the frame in a streaming texture, drawn at the largest whole-number scale that
// fits, centred on black.
class SdlWindow {
public:
    static constexpr int kInitialWidth = 640;
    static constexpr int kInitialHeight = 480;

    // Nothing when the window cannot be made.
    static std::unique_ptr<SdlWindow> open();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes the rewritten rows of the frame into the texture and shows it.
    void show(const FrameConverter& frame, RowSpan rows);
    // Shows the texture again, as after the window was uncovered or resized.
    void redraw();

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frameHeight_ = 0;  // 0 until the first frame
};

}  // namespace krombix
