// The least a game window can cost: SDL with a 640 x 960 window and a
// renderer (STYLIST_RENDERER=software or the accelerated one) that shows
// one frame, then only polls events at 30 frames per second until closed
// or SECONDS (default 20) have passed. Prints "first frame" when the frame
// is shown, as the game logs it, so both starts are timed the same way.
//   idle_baseline [SECONDS]

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "idle_baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("idle baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640, 960, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::fprintf(stderr, "idle_baseline: %s\n", SDL_GetError());
        return 1;
    }
    const char* wanted = std::getenv("STYLIST_RENDERER");
    const bool software = wanted != nullptr && std::strcmp(wanted, "software") == 0;
    SDL_Renderer* renderer = nullptr;
    if (!software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "idle_baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 24, 22, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "[info] first frame\n");

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 frame = frequency / 30;
    Uint64 next = start;
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                SDL_RenderClear(renderer);
                SDL_RenderPresent(renderer);
            }
        }
        next += frame;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (static_cast<double>(now - start) / frequency >= seconds) break;
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
