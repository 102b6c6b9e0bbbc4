#include "platform/sdl/SdlWindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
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
// main thread meanwhile (without threads they are painted when the renderer takes them). The detail is the
// one a window of the asked size has; where the screen gives another, the images do not fit and the frame
// paints its own.
Pending<std::vector<PaintedSprite>> PaintFirstScreen(Engine& engine, const SpriteSource& sprites,
                                                     const WindowOptions& o) {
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

struct WindowLoop::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video = false;  // SDL's video is ours to close
    std::unique_ptr<SdlRenderer> draw;
    std::unique_ptr<RendererResources> resources;
    IResourceCache* gameResources = nullptr;  // what the engine had before the renderer's
    WindowEventState events;
    DrawList shown;      // what the last presented frame drew
    bool redraw = true;  // the next frame draws, whatever its list
    double freq = 1, target = 1.0 / 60;
    Uint64 last = 0, frameStart = 0;
};

WindowLoop::WindowLoop(Engine& engine, const SpriteSource& sprites, const WindowOptions& options)
    : engine_(engine), sprites_(sprites), o_(options), s_(std::make_unique<State>()) {}

WindowLoop::~WindowLoop() {
    Close();
}

bool WindowLoop::Open() {
    const WindowOptions& o = o_;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto firstSprites = PaintFirstScreen(engine_, sprites_, o);
    auto fail = [this](const std::string& why) {
        Log::Error(why + SDL_GetError());
        over_ = true;
        status_ = 1;
        return false;
    };
    if (SDL_InitSubSystem(kSubsystems) != 0) return fail("Window: SDL video failed: ");
    s_->video = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __ANDROID__
    flags |= SDL_WINDOW_FULLSCREEN;
#endif
    s_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(o.width, 90), std::max(o.height, 160), flags);
    s_->renderer = s_->window ? MakeRenderer(s_->window, o) : nullptr;
    if (!s_->renderer) return fail("Window: cannot make a window and renderer: ");
    SDL_Renderer* renderer = s_->renderer;
    SetIcon(s_->window, o.icon);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "?"));
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));

    s_->draw = std::make_unique<SdlRenderer>(renderer, sprites_, o.renderer);
    s_->draw->SetDetailScale(DetailFor(renderer));
    s_->draw->PaintedAhead(firstSprites.get());
    // The game's low-memory response (and the loop's own, below) frees from the renderer's caches.
    s_->resources = std::make_unique<RendererResources>(*s_->draw);
    s_->gameResources = engine_.services().resources;
    engine_.services().resources = s_->resources.get();
    s_->freq = static_cast<double>(SDL_GetPerformanceFrequency());
    s_->target = 1.0 / std::max(o.fps, 1);
    s_->last = SDL_GetPerformanceCounter();
    return true;
}

bool WindowLoop::Step() {
    if (over_ || !s_->draw) return false;
    const WindowOptions& o = o_;
    State& s = *s_;
    s.frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleSdlEvent(e, engine_, s.events);
    auto end = [this](int status) {
        over_ = true;
        status_ = status;
        return false;
    };
    if (s.events.quit) return end(0);
    if (engine_.services().device && engine_.services().device->quitRequested()) {
        RaiseQuit(engine_, s.events);
        return end(0);
    }
    if (s.events.lowMemory) {
        // What is on screen stays: the next frame must not paint it all again.
        s.resources->UnloadUnused();
        s.resources->CollectGarbage();
        s.events.lowMemory = false;
    }
    if (s.events.resized) {
        s.draw->SetDetailScale(DetailFor(s.renderer));
        s.events.resized = false;
        s.redraw = true;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = std::clamp((now - s.last) / s.freq, 0.0, o.maxFrameSeconds);
    s.last = now;
    engine_.Frame(dt);
    DrawList list = BuildDrawList(engine_);
    if (o.redrawUnchanged || s.redraw || !(list == s.shown)) {
        s.draw->Draw(list);
        SDL_RenderPresent(s.renderer);
        ++presented_;
        s.redraw = false;
        if (!o.redrawUnchanged) s.shown = std::move(list);
    }
    ++frames_;
    if (frames_ == 1 && o.stampFirstPresent) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("first_present_ns %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fflush(stdout);
    }
    if (frames_ == 1 && o.afterFirstPresent && !o.afterFirstPresent(engine_)) return end(1);
    if (o.afterFrame) o.afterFrame(engine_, frames_);
    if (o.maxFrames > 0 && frames_ >= o.maxFrames) return end(0);
    // Between frames: the work beside them, where it runs on this thread (no threads).
    Background().RunSlices(o.backgroundSeconds);
    return true;
}

double WindowLoop::SecondsToNextFrame() const {
    // Without vsync (or with a faster display) the frame rate is held by waiting this long.
    double elapsed = (SDL_GetPerformanceCounter() - s_->frameStart) / s_->freq;
    return elapsed < s_->target - 0.001 ? s_->target - elapsed : 0;
}

void WindowLoop::WaitForNextFrame() const {
    if (double wait = SecondsToNextFrame(); wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

int WindowLoop::Close() {
    if (closed_) return status_;
    closed_ = true;
    over_ = true;
    State& s = *s_;
    if (s.resources) engine_.services().resources = s.gameResources;
    s.draw.reset();
    s.resources.reset();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.video) SDL_QuitSubSystem(kSubsystems);
    s.renderer = nullptr;
    s.window = nullptr;
    s.video = false;
    return status_;
}

int RunWindow(Engine& engine, const SpriteSource& sprites, const WindowOptions& o) {
    WindowLoop loop(engine, sprites, o);
    if (loop.Open()) {
        while (loop.Step()) loop.WaitForNextFrame();
    }
    return loop.Close();
}

}  // namespace pf
