#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so",
                                         "libSDL2_mixer.so"};

template <typename Fn> bool bind(void* handle, const char* symbol, Fn& fn, std::string& error) {
    fn = reinterpret_cast<Fn>(dlsym(handle, symbol));
    if (fn == nullptr && error.empty()) error = std::string("SDL2_mixer has no ") + symbol;
    return fn != nullptr;
}

struct Loaded {
    MixerLibrary library;
    std::string error;
    bool ok = false;
};

Loaded loadLibrary() {
    Loaded out;
    void* handle = nullptr;
    for (const char* name : kLibraryNames)
        if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (handle == nullptr) {
        const char* why = dlerror();
        out.error =
            std::string("cannot load SDL2_mixer (") + kLibraryNames[0] + "): " + (why ? why : "not found");
        return out;
    }
    MixerLibrary& m = out.library;
    std::string& e = out.error;
    bool ok = bind(handle, "Mix_Init", m.Init, e);
    ok = bind(handle, "Mix_Quit", m.Quit, e) && ok;
    ok = bind(handle, "Mix_OpenAudio", m.OpenAudio, e) && ok;
    ok = bind(handle, "Mix_CloseAudio", m.CloseAudio, e) && ok;
    ok = bind(handle, "Mix_AllocateChannels", m.AllocateChannels, e) && ok;
    ok = bind(handle, "Mix_ReserveChannels", m.ReserveChannels, e) && ok;
    ok = bind(handle, "Mix_LoadWAV", m.LoadWAV, e) && ok;
    ok = bind(handle, "Mix_FreeChunk", m.FreeChunk, e) && ok;
    ok = bind(handle, "Mix_PlayChannel", m.PlayChannel, e) && ok;
    ok = bind(handle, "Mix_HaltChannel", m.HaltChannel, e) && ok;
    ok = bind(handle, "Mix_Pause", m.Pause, e) && ok;
    ok = bind(handle, "Mix_Resume", m.Resume, e) && ok;
    ok = bind(handle, "Mix_Volume", m.Volume, e) && ok;
    ok = bind(handle, "Mix_Playing", m.Playing, e) && ok;
    // The handle stays open: chunks may be freed until the very end of the run.
    out.ok = ok;
    return out;
}

} // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = loadLibrary(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

} // namespace engine
