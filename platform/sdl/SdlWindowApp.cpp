/*
 * Opens a window with its renderer, runs the engine's frame loop in it and takes everything down
 * again. While the main thread makes the window, the first screen's sprites are painted in the
 * background and then handed to the SdlRenderer. Each pass of the loop handles events, quitting,
 * low memory and resizing before it advances the engine, draws and presents. For the length of the
 * loop the engine's resource service points at a local object, so the former one is put back
 * before the renderer goes.
 */
#include "platform/sdl/SdlWindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>

#include "platform/core/Background.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/services/ResourceCache.h"

namespace pf {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Falls back to the software renderer when the accelerated one is not wanted or cannot be made.
// Null means that the fallback failed too, with the reason in SDL_GetError.
SDL_Renderer* MakeRenderer(SDL_Window* window, const WindowOptions& o) {
    SDL_Renderer* r = nullptr;
    if (!o.softwareRenderer) {
        Uint32 flags =
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r)
            Log::Info(std::string("No accelerated renderer (") + SDL_GetError() +
                      "); using the software one");
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return r;
}

void SetIcon(SDL_Window* window, const RgbaImage& icon) {
    if (icon.empty()) return;
    // The surface borrows the icon's pixels rather than copying them, so freeing it below leaves
    // the icon intact.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

// Asks for the output size in real pixels, which on a high-DPI screen is larger than the window's
// size. A failed query gives a detail of 1.
float DetailFor(SDL_Renderer* r) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return 1;
    return SdlRenderer::DetailForPixels(w, h);
}

// Paints the sprites the first frame will show, on a worker thread: the window and the renderer take the
// main thread meanwhile. The detail is the one a window of the asked size has; where the screen gives
// another, the images do not fit and the frame paints its own.
std::future<std::vector<PaintedSprite>> PaintFirstScreen(Engine& engine, const SpriteSource& sprites,
                                                         const WindowOptions& o) {
    // The draw list is read from the engine here, on the calling thread; the worker gets only
    // names and sizes, and shares nothing but the sprite source.
    auto list = SdlRenderer::SpritesOf(BuildDrawList(engine), sprites,
                                       SdlRenderer::DetailForPixels(o.width, o.height));
    return RunInBackground([&sprites, list = std::move(list)]() mutable {
        for (PaintedSprite& p : list) p.image = sprites.Paint(p.name, p.width, p.height);
        return std::move(list);
    });
}

// What the game frees on a low-memory warning: the textures the last frame did not draw, and the heap
// memory the program has freed.
class RendererResources final : public IResourceCache {
  public:
    explicit RendererResources(SdlRenderer& draw) : draw_(draw) {}
    size_t UnloadUnused() override { return static_cast<size_t>(draw_.ReleaseUnused()); }
    void CollectGarbage() override {
#ifdef __GLIBC__
        // Hands freed heap memory back to the system; without glibc this method does nothing.
        malloc_trim(0);
#endif
    }

  private:
    SdlRenderer& draw_;
};

}  // namespace

// Returns 0 after a normal end, and 1 when video, window or renderer cannot be made or
// afterFirstPresent returns false.
int RunWindow(Engine& engine, const SpriteSource& sprites, const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Started before SDL's video so that the painting overlaps the slow work of making the window.
    auto firstSprites = PaintFirstScreen(engine, sprites, o);
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error(std::string("Window: SDL video failed: ") + SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __ANDROID__
    flags |= SDL_WINDOW_FULLSCREEN;
#endif
    // The smallest size asked for, 90 x 160, has the 9:16 shape of the 720 x 1280 layout.
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(o.width, 90), std::max(o.height, 160), flags);
    SDL_Renderer* renderer = window ? MakeRenderer(window, o) : nullptr;
    if (!renderer) {
        Log::Error(std::string("Window: cannot make a window and renderer: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return 1;
    }
    SetIcon(window, o.icon);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?"));
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));

    auto draw = std::make_unique<SdlRenderer>(renderer, sprites, o.renderer);
    // The detail is set before the painted images are handed over, because changing it drops the
    // caches and would drop them too.
    draw->SetDetailScale(DetailFor(renderer));
    // Waits here if the worker is still painting.
    draw->PaintedAhead(firstSprites.get());
    // The game's low-memory response (and the loop's own, below) frees from the renderer's caches.
    RendererResources resources(*draw);
    IResourceCache* const gameResources = engine.services().resources;
    engine.services().resources = &resources;
    WindowEventState state;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Seconds per frame, about 0.0167 at 60; an fps of zero or less counts as 1, which avoids
    // dividing by zero.
    const double target = 1.0 / std::max(o.fps, 1);
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0, status = 0;
    while (true) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleSdlEvent(e, engine, state);
        if (state.quit) break;
        if (engine.services().device && engine.services().device->quitRequested()) {
            RaiseQuit(engine, state);
            break;
        }
        if (state.lowMemory) {
            // What is on screen stays: the next frame must not paint it all again.
            resources.UnloadUnused();
            resources.CollectGarbage();
            state.lowMemory = false;
        }
        // The events only set a flag, so several resizes in one pass change the detail once,
        // before the frame is drawn.
        if (state.resized) {
            draw->SetDetailScale(DetailFor(renderer));
            state.resized = false;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // After a stall the engine advances by maxFrameSeconds at most. As last still moves to the
        // real time, the rest is skipped rather than caught up.
        double dt = std::clamp((now - last) / freq, 0.0, o.maxFrameSeconds);
        last = now;
        engine.Frame(dt);
        draw->Draw(BuildDrawList(engine));
        SDL_RenderPresent(renderer);
        ++frames;
        if (frames == 1 && o.stampFirstPresent) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("first_present_ns %lld\n",
                        static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            // Flushed at once, since stdout may be buffered when it is not a terminal.
            std::fflush(stdout);
        }
        // A false result ends the run before afterFrame is called for this frame.
        if (frames == 1 && o.afterFirstPresent && !o.afterFirstPresent(engine)) {
            status = 1;
            break;
        }
        if (o.afterFrame) o.afterFrame(engine, frames);
        // A maxFrames of zero or less sets no limit.
        if (o.maxFrames > 0 && frames >= o.maxFrames) break;
        // Without vsync (or with a faster display) hold the frame rate with a sleep.
        double elapsed = (SDL_GetPerformanceCounter() - frameStart) / freq;
        // Measured from the start of the pass, so time spent waiting for vsync counts. At 60
        // frames a second a pass of 10 ms leaves 6.67 ms, cut to a delay of 6; a remainder under 1
        // ms would be cut to 0 and is skipped.
        if (elapsed < target - 0.001) SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
    }
    // The order matters: the engine must let go of the local resources object before it ends, the
    // cached textures go before the SDL_Renderer they belong to, and that goes before its window.
    engine.services().resources = gameResources;
    draw.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
    return status;
}

}  // namespace pf
