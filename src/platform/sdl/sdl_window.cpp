#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include "platform/sdl/frame_placement.h"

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

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!driverShowsWindows()) return nullptr;
    window->window_ = SDL_CreateWindow("KROMBIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
    if (window->window_ == nullptr) return nullptr;
    SDL_SetWindowMinimumSize(window->window_, 160, 120);
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
    if (window->renderer_ == nullptr) {
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->renderer_ == nullptr) return nullptr;
    window->texture_ =
        SDL_CreateTexture(window->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          FrameConverter::kWidth, ScreenImage::kHeight);
    if (window->texture_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(window->texture_, SDL_ScaleModeNearest);
    window->redraw();
    return window;
}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::show(const FrameConverter& frame, RowSpan rows) {
    if (rows.count > 0) {
        SDL_Rect area{0, rows.first, FrameConverter::kWidth, rows.count};
        const std::uint32_t* first = frame.pixels() + rows.first * FrameConverter::kWidth;
        SDL_UpdateTexture(texture_, &area, first,
                          FrameConverter::kWidth * static_cast<int>(sizeof(std::uint32_t)));
    }
    frameHeight_ = frame.height();
    redraw();
}

void SdlWindow::redraw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (frameHeight_ > 0) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        Placement place = placeFrame(width, height, FrameConverter::kWidth, frameHeight_);
        SDL_Rect source{0, 0, FrameConverter::kWidth, frameHeight_};
        SDL_Rect target{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer_, texture_, &source, &target);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace krombix
