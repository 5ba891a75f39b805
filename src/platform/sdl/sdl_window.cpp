#include "platform/sdl/sdl_window.h"

#include <SDL.h>

namespace krombix {

namespace {

// When no display answers, SDL falls back to drivers that show nothing; a window there would
// leave the user looking at the terminal with the program waiting unseen. They serve only when
// asked for by name.
bool driverShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && SDL_strcasecmp(asked, driver) == 0) return true;
    return SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

Placement placeIn(SDL_Surface* target, int frameHeight) {
    return placeFrame(target->w, target->h, FrameConverter::kWidth, frameHeight);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!driverShowsWindows()) return nullptr;
    window->window_ = SDL_CreateWindow("KROMBIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
    if (window->window_ == nullptr) return nullptr;
    SDL_SetWindowMinimumSize(window->window_, 160, 120);
    if (SDL_GetWindowSurface(window->window_) == nullptr) return nullptr;
    window->redraw();
    return window;
}

SdlWindow::~SdlWindow() {
    if (frame_ != nullptr) SDL_FreeSurface(frame_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect SdlWindow::drawRows(SDL_Surface* target, const Placement& place, int first, int count) {
    // A whole-number scale maps each frame row onto the same window rows every time, so rows
    // drawn alone meet those drawn with the whole frame without a seam.
    SDL_Rect source{0, first, FrameConverter::kWidth, count};
    SDL_Rect area{
        place.x, place.y + first * place.height / frameHeight_, place.width,
        (first + count) * place.height / frameHeight_ - first * place.height / frameHeight_};
    SDL_Rect drawn = area;
    if (area.w == source.w && area.h == source.h) {
        SDL_BlitSurface(frame_, &source, target, &drawn);
    } else {
        SDL_BlitScaled(frame_, &source, target, &drawn);
    }
    return area;
}

void SdlWindow::show(const FrameConverter& frame, RowSpan rows) {
    if (frame_ == nullptr || frameHeight_ != frame.height()) {
        if (frame_ != nullptr) SDL_FreeSurface(frame_);
        // The converter keeps its pixels in place for its whole life.
        frame_ = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(frame.pixels()), FrameConverter::kWidth, frame.height(), 32,
            FrameConverter::kWidth * static_cast<int>(sizeof(std::uint32_t)),
            SDL_PIXELFORMAT_ARGB8888);
        if (frame_ == nullptr) return;
        SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
        frameHeight_ = frame.height();
        redraw();
        return;
    }
    if (rows.count <= 0) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    SDL_Rect area = drawRows(target, placeIn(target, frameHeight_), rows.first, rows.count);
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
}

void SdlWindow::redraw() {
    // The surface changes with the window's size, so it is asked for each time.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (frame_ != nullptr && frameHeight_ > 0) {
        drawRows(target, placeIn(target, frameHeight_), 0, frameHeight_);
    }
    SDL_UpdateWindowSurface(window_);
}

}  // namespace krombix
