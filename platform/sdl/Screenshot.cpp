/*
 * Draws a DrawList into a fixed-size SDL texture, without showing a window, and turns the result
 * into pixels or a PNG. An OffscreenRenderer sets up video, a hidden window, an SDL renderer, a
 * target texture and an SdlRenderer in that order, and counts as usable once the last exists. Draw
 * must come before ReadPixels, since both work on the same target texture. SaveScreenshot keeps
 * one such renderer between calls, sets its detail scale, then draws, reads back, optionally
 * letterboxes and saves.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/SdlRenderer.h"

namespace pf {

namespace {
constexpr int kW = static_cast<int>(kScreenWidth), kH = static_cast<int>(kScreenHeight);

// Without a display, SDL would fall back to its offscreen driver (slow): ask for the dummy one.
void PreferDummyVideo() {
    // SDL picks its video driver when the subsystem starts, so the variable would have no effect
    // on video that is already running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
}
}  // namespace

// Owns the SDL objects. A failed Init leaves those made so far in place for the destructor, and
// draw stays null, which is what ok() tests.
struct OffscreenRenderer::Impl {
    const SpriteSource& sprites;
    std::string error;
    bool videoInit = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    Kind kind = Kind::Software;
    std::unique_ptr<SdlRenderer> draw;

    // Call it straight after the SDL call that failed, as a later SDL call may replace the error
    // text. It returns false so that callers can return its result directly.
    bool Fail(const std::string& what) {
        error = what + ": " + SDL_GetError();
        return false;
    }

    bool Init() {
        PreferDummyVideo();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // A display variable naming a server that cannot be reached: draw without it, unless a
            // driver was asked for by name.
            if (SDL_getenv("SDL_VIDEODRIVER")) return Fail("SDL video");
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("SDL video");
        }
        // From here on the destructor must give back this object's count on the video subsystem.
        videoInit = true;
        // The window's size does not limit the picture, which is drawn into the target texture.
        window = SDL_CreateWindow("offscreen", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (!window) return Fail("Offscreen window");
        if (kind == Kind::Accelerated) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer) return Fail("Accelerated renderer");
            SDL_RendererInfo info{};
            if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
                return Fail("Accelerated renderer (only " + std::string(info.name) + ")");
        } else {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer) return Fail("Software renderer");
        }
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
        if (!target) return Fail("Target texture");
        draw = std::make_unique<SdlRenderer>(renderer, sprites);
        return true;
    }

    Impl(const SpriteSource& s, Kind k) : sprites(s), kind(k) {}

    // Takes things down in reverse order of creation: draw works through the renderer, and
    // destroying the renderer would free its textures, leaving target dangling.
    ~Impl() {
        draw.reset();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

OffscreenRenderer::OffscreenRenderer(const SpriteSource& sprites, Kind kind)
    : impl_(std::make_unique<Impl>(sprites, kind)) {
    if (!impl_->Init()) impl_->draw.reset();
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::ok() const {
    return impl_->draw != nullptr;
}
const std::string& OffscreenRenderer::error() const {
    return impl_->error;
}
SdlRenderer& OffscreenRenderer::renderer() {
    return *impl_->draw;
}

bool OffscreenRenderer::Draw(const DrawList& list) {
    if (!ok()) return false;
    SDL_SetRenderTarget(impl_->renderer, impl_->target);
    impl_->draw->Draw(list);
    SDL_RenderPresent(impl_->renderer);
    if (impl_->kind == Kind::Accelerated) {
        // The commands are queued for the device: reading a pixel waits until the frame is done.
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    return true;
}

std::string OffscreenRenderer::driverName() const {
    SDL_RendererInfo info{};
    // Tests the SDL renderer and not ok(), so a name can be given even when a later step of Init
    // failed.
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
    return info.name;
}

bool OffscreenRenderer::ReadPixels(RgbaImage& out) {
    if (!ok()) return false;
    SDL_SetRenderTarget(impl_->renderer, impl_->target);
    out = RgbaImage(kW, kH);
    // RGBA32 means the bytes R, G, B, A in memory on either endianness. A row is kW * 4 bytes,
    // 2880 for a width of 720, with no padding.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), kW * 4) != 0)
        return impl_->Fail("Reading pixels");
    // Alpha is every fourth byte, at 3, 7, 11 and so on; whatever blending left there is replaced
    // by opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool SaveScreenshot(const SpriteSource& sprites, const DrawList& list, const std::string& pngPath,
                    std::string& error, int windowW, int windowH) {
    // One offscreen context for the whole run, made on first use. It is never destroyed: the process
    // may shut SDL down first, and its textures go with the process.
    static OffscreenRenderer* offscreen = nullptr;
    if (!offscreen) offscreen = new OffscreenRenderer(sprites);
    if (!offscreen->ok()) {
        // Copied before the delete, because error() returns a reference into the object.
        error = offscreen->error();
        delete offscreen;  // tried again on the next call
        offscreen = nullptr;
        return false;
    }
    const bool window = windowW > 0 && windowH > 0;
    // Set on every call, since the shared renderer would otherwise keep the scale of the previous
    // screenshot.
    offscreen->renderer().SetDetailScale(window ? SdlRenderer::DetailForPixels(windowW, windowH) : 1);
    RgbaImage pixels;
    if (!offscreen->Draw(list) || !offscreen->ReadPixels(pixels)) {
        error = offscreen->error();
        return false;
    }
    if (window) {
        auto shade = [](float c) {
            // Darkens to 55% and rounds to a byte: 1.0 gives 140.75, cut to 140. The clamp keeps a
            // channel outside 0..1 from overflowing the byte.
            return static_cast<uint8_t>(std::clamp(c * 0.55f, 0.0f, 1.0f) * 255 + 0.5f);
        };
        const uint8_t bar[3] = {shade(list.clear.r), shade(list.clear.g), shade(list.clear.b)};
        pixels = Letterbox(pixels, windowW, windowH, bar);
    }
    return SavePng(pixels, pngPath, error);
}

}  // namespace pf
