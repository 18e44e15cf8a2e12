// The floor the game's figures are held against: a bare SDL2 window with an OpenGL 3.3
// core context (what the game asks for), cleared and presented each frame, nothing else.
//   fencing_floor [--frames N] [--size WxH] [--vsync on|off]
// Prints one JSON line: the frames drawn, the median time of a frame (clear and present)
// and the GL renderer.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns 2, so that a script can tell a bad command line from a missing window, which returns 1.
int usage(const char* why) {
    std::fprintf(stderr,
                 "fencing_floor: %s\nusage: fencing_floor [--frames N] [--size WxH] [--vsync on|off]\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 1, width = 1280, height = 720;
    bool vsync = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Null after the last argument, so an option lacking its value falls through to the
        // unknown-option error.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--frames" && v) {
            frames = std::atoi(v);
            if (frames < 1) return usage("--frames needs a positive whole number");
        } else if (a == "--size" && v) {
            // 800x600 converts two numbers and passes; 800 alone converts one and is refused.
            if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 16 || height < 16)
                return usage("--size needs WIDTHxHEIGHT");
        } else if (a == "--vsync" && v) {
            if (std::strcmp(v, "on") != 0 && std::strcmp(v, "off") != 0)
                return usage("--vsync needs on or off");
            vsync = std::strcmp(v, "on") == 0;
        } else {
            return usage(("unknown option " + a).c_str());
        }
        // Skips the value just used; the loop's own increment then skips to the next option.
        ++i;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "fencing_floor: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // The attributes must be set before the window is created, because they decide its pixel
    // format and the context's version.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // A failed window gives a null context too, so the one check below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "fencing_floor: no OpenGL 3.3 window: %s\n", SDL_GetError());
        return 1;
    }
    // Acts on the current context, so it has to follow the context's creation. With an interval of
    // 1 the swap waits for the display, and the frame time includes that wait.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    bool quit = false;
    // A quit event ends the loop only after the current frame has been drawn and timed.
    for (int f = 0; f < frames && !quit; ++f) {
        // The clock starts before the events are polled, so their handling counts towards the
        // frame as well.
        const auto start = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.09f, 0.11f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle times: of 4 sorted times, index 2,
    // the third smallest.
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    const GLubyte* name = glGetString(GL_RENDERER);
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "unknown";
    // A quote or backslash in the driver's text would break the JSON string, so each becomes an
    // apostrophe.
    for (char& c : renderer)
        if (c == '"' || c == '\\') c = '\'';
    std::printf("{\"frames\": %zu, \"frame_ms_median\": %.4f, \"renderer\": \"%s\"}\n", times.size(), median,
                renderer.c_str());

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
