// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/opening_scale.h"
#include "platform/sdl/window_icon.h"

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

constexpr int kFramePitch = FrameConverter::kWidth * static_cast<int>(sizeof(std::uint32_t));

Placement placeIn(SDL_Surface* target, int frameHeight) {
    return placeFrame(target->w, target->h, FrameConverter::kWidth, frameHeight);
}

constexpr Extent kFrameExtent{FrameConverter::kWidth, FrameConverter::kHeight};

// The display a centred window opens on.
constexpr int kOpeningDisplay = 0;

Extent usableArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(kOpeningDisplay, &usable) != 0) return {};
    return {usable.w, usable.h};
}

// The window's surface is written by the processor. Most drivers show it as it is, and there a
// GL renderer behind it would cost 90 MB and a tenth of a second under a software GL driver;
// Wayland can show a surface only through one.
void chooseSurfaceRenderer() {
    const bool needsRenderer = SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, needsRenderer ? "1" : "0");
}

// The window's surface is sized in points; where a point holds more than one pixel, the frame
// is drawn through a renderer instead, placed in the real pixels.
bool hasHighDensity(SDL_Window* window) {
    int points = 0, pixels = 0, height = 0;
    SDL_GetWindowSize(window, &points, &height);
    SDL_GetWindowSizeInPixels(window, &pixels, &height);
    return pixels > points;
}

void setIcon(SDL_Window* window) {
    constexpr int kIconSize = 64;
    std::vector<std::uint32_t> pixels = drawWindowIcon(kIconSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kIconSize, kIconSize, 32,
        kIconSize * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!driverShowsWindows()) return nullptr;
    chooseSurfaceRenderer();
    const Extent usable = usableArea();
    const int scale = openingScale(usable, {}, kFrameExtent);
    window->window_ = SDL_CreateWindow("KROMBIX", SDL_WINDOWPOS_CENTERED_DISPLAY(kOpeningDisplay),
                                       SDL_WINDOWPOS_CENTERED_DISPLAY(kOpeningDisplay),
                                       kFrameExtent.width * scale, kFrameExtent.height * scale,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window_ == nullptr) return nullptr;
    SDL_SetWindowMinimumSize(window->window_, 160, 120);
    setIcon(window->window_);
    window->usable_ = usable;
    window->openingScale_ = scale;
    if (hasHighDensity(window->window_)) {
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
    }
    if (window->renderer_ == nullptr && SDL_GetWindowSurface(window->window_) == nullptr) {
        return nullptr;
    }
    window->redraw();
    return window;
}

void SdlWindow::fitWithinFrame() {
    if (openingScale_ <= 1) return;
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0) {
        openingScale_ = 0;  // the driver cannot tell
        return;
    }
    if (frame.top + frame.left + frame.bottom + frame.right == 0) return;  // not framed yet
    const int framed = openingScale(usable_, frame, kFrameExtent);
    if (framed < openingScale_) {
        SDL_SetWindowSize(window_, kFrameExtent.width * framed, kFrameExtent.height * framed);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(kOpeningDisplay),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(kOpeningDisplay));
    }
    openingScale_ = 0;
}

SdlWindow::~SdlWindow() {
    if (frame_ != nullptr) SDL_FreeSurface(frame_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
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

bool SdlWindow::takeFrame(const FrameConverter& frame) {
    frameHeight_ = 0;
    if (renderer_ != nullptr) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              FrameConverter::kWidth, frame.height());
        if (texture_ == nullptr) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        frameHeight_ = frame.height();
        updateTexture(frame, {0, frameHeight_});
        return true;
    }
    if (frame_ != nullptr) SDL_FreeSurface(frame_);
    // The converter keeps its pixels in place for its whole life.
    frame_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels()),
                                                FrameConverter::kWidth, frame.height(), 32,
                                                kFramePitch, SDL_PIXELFORMAT_ARGB8888);
    if (frame_ == nullptr) return false;
    SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameHeight_ = frame.height();
    return true;
}

void SdlWindow::updateTexture(const FrameConverter& frame, RowSpan rows) {
    const SDL_Rect area{0, rows.first, FrameConverter::kWidth, rows.count};
    SDL_UpdateTexture(texture_, &area, frame.pixels() + rows.first * FrameConverter::kWidth,
                      kFramePitch);
}

void SdlWindow::renderFrame() {
    // Each present draws the whole window: the renderer keeps no picture from the last one.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr && frameHeight_ > 0) {
        const Placement place = placeFrame(width, height, FrameConverter::kWidth, frameHeight_);
        const SDL_Rect area{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::show(const FrameConverter& frame, RowSpan rows) {
    if (frameHeight_ == 0 || frameHeight_ != frame.height()) {
        if (takeFrame(frame)) redraw();
        return;
    }
    if (rows.count <= 0) return;
    if (renderer_ != nullptr) {
        updateTexture(frame, rows);
        renderFrame();
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    SDL_Rect area = drawRows(target, placeIn(target, frameHeight_), rows.first, rows.count);
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
}

void SdlWindow::redraw() {
    if (renderer_ != nullptr) {
        renderFrame();
        return;
    }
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
