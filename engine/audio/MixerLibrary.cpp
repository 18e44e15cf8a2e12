/*
 * Fills a table of SDL2_mixer function pointers from the shared library at run time, so callers
 * reach the mixer through the table instead of linking to it.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {
// The symbol is looked up by its string while the pointer's type comes from the header, so the
// compiler cannot notice a mismatched pair. A new function needs both a member in MixerLibrary and
// a line here.
void bindAll(SharedLibrary& l, MixerLibrary& m) {
    l.bind("Mix_Init", m.Init);
    l.bind("Mix_Quit", m.Quit);
    l.bind("Mix_OpenAudioDevice", m.OpenAudioDevice);
    l.bind("Mix_CloseAudio", m.CloseAudio);
    l.bind("Mix_AllocateChannels", m.AllocateChannels);
    l.bind("Mix_ReserveChannels", m.ReserveChannels);
    l.bind("Mix_LoadWAV", m.LoadWAV);
    l.bind("Mix_FreeChunk", m.FreeChunk);
    l.bind("Mix_PlayChannel", m.PlayChannel);
    l.bind("Mix_HaltChannel", m.HaltChannel);
    l.bind("Mix_Pause", m.Pause);
    l.bind("Mix_Resume", m.Resume);
    l.bind("Mix_Volume", m.Volume);
    l.bind("Mix_Playing", m.Playing);
    l.bind("Mix_LoadMUS", m.LoadMUS);
    l.bind("Mix_FreeMusic", m.FreeMusic);
    l.bind("Mix_PlayMusic", m.PlayMusic);
    l.bind("Mix_HaltMusic", m.HaltMusic);
    l.bind("Mix_PauseMusic", m.PauseMusic);
    l.bind("Mix_ResumeMusic", m.ResumeMusic);
    l.bind("Mix_VolumeMusic", m.VolumeMusic);
    l.bind("Mix_PlayingMusic", m.PlayingMusic);
}
} // namespace

// The library stays open: chunks may be freed until the very end of the run.
const MixerLibrary* MixerLibrary::get(std::string& error) {
    // The name ending in .so.0 is the one Linux runtime packages install; unversioned names
    // usually come with development packages.
    return SharedLibrary::loadOnce<MixerLibrary>(
        "SDL2_mixer", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so", "libSDL2_mixer.so"}, &bindAll,
        error);
}

} // namespace engine
