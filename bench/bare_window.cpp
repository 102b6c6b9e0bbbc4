// The baseline of the start-up and memory benchmarks: a bare SDL2 program that opens a window of the
// game's size, makes a renderer the way the game does (accelerated with vsync, else software), presents
// once, prints the monotonic time of that present exactly as the game's --stamp-first-frame does, and
// ends. Links SDL2 and nothing else. With --textured it first draws one small texture, alpha-blended and
// linearly filtered, the way every sprite of the game is drawn: the second baseline, which pays what the
// renderer costs to draw any picture at all (with a software GL driver, its shader compiler).
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    const bool textured = argc > 1 && std::strcmp(argv[1], "--textured") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (textured) {
        static Uint32 pixels[64 * 64];
        for (Uint32& p : pixels) p = 0x80c08040u;
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (!t || SDL_UpdateTexture(t, nullptr, pixels, 64 * 4) != 0) {
            std::fprintf(stderr, "texture: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_Rect to{40, 40, 120, 120};
        SDL_RenderCopy(r, t, nullptr, &to);
    }
    SDL_RenderPresent(r);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("first_present_ns %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
