/*
 * Fills a table of SDL2 function pointers from a shared library opened at run time, so the program
 * calls SDL through SdlLibrary members instead of linking to those functions directly. get passes
 * the candidate library names and bindAll to SharedLibrary::loadOnce, and bindAll ties each
 * exported name to its member.
 */
#include "engine/core/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {
// Each member carries the SDL name without its prefix, so "SDL_GL_SwapWindow" goes to
// GL_SwapWindow. The exported names are plain strings, so the compiler cannot catch a misspelled
// one. A further SDL function needs both a member in SdlLibrary and a line here.
void bindAll(SharedLibrary& l, SdlLibrary& s) {
    l.bind("SDL_GetError", s.GetError);
    l.bind("SDL_InitSubSystem", s.InitSubSystem);
    l.bind("SDL_QuitSubSystem", s.QuitSubSystem);
    l.bind("SDL_ShowSimpleMessageBox", s.ShowSimpleMessageBox);
    l.bind("SDL_CreateWindow", s.CreateWindow);
    l.bind("SDL_DestroyWindow", s.DestroyWindow);
    l.bind("SDL_GetWindowSize", s.GetWindowSize);
    l.bind("SDL_SetWindowTitle", s.SetWindowTitle);
    l.bind("SDL_SetWindowIcon", s.SetWindowIcon);
    l.bind("SDL_SetWindowFullscreen", s.SetWindowFullscreen);
    l.bind("SDL_GL_SetAttribute", s.GL_SetAttribute);
    l.bind("SDL_GL_ResetAttributes", s.GL_ResetAttributes);
    l.bind("SDL_GL_CreateContext", s.GL_CreateContext);
    l.bind("SDL_GL_DeleteContext", s.GL_DeleteContext);
    l.bind("SDL_GL_MakeCurrent", s.GL_MakeCurrent);
    l.bind("SDL_GL_SetSwapInterval", s.GL_SetSwapInterval);
    l.bind("SDL_GL_SwapWindow", s.GL_SwapWindow);
    l.bind("SDL_GL_GetDrawableSize", s.GL_GetDrawableSize);
    l.bind("SDL_GL_GetProcAddress", s.GL_GetProcAddress);
    l.bind("SDL_PollEvent", s.PollEvent);
    l.bind("SDL_GameControllerOpen", s.GameControllerOpen);
    l.bind("SDL_GameControllerClose", s.GameControllerClose);
    l.bind("SDL_GameControllerGetJoystick", s.GameControllerGetJoystick);
    l.bind("SDL_GameControllerEventState", s.GameControllerEventState);
    l.bind("SDL_JoystickInstanceID", s.JoystickInstanceID);
    l.bind("SDL_CreateRGBSurfaceWithFormatFrom", s.CreateRGBSurfaceWithFormatFrom);
    l.bind("SDL_ConvertSurfaceFormat", s.ConvertSurfaceFormat);
    l.bind("SDL_FreeSurface", s.FreeSurface);
    l.bind("SDL_LockSurface", s.LockSurface);
    l.bind("SDL_UnlockSurface", s.UnlockSurface);
    l.bind("SDL_OpenAudioDevice", s.OpenAudioDevice);
    l.bind("SDL_CloseAudioDevice", s.CloseAudioDevice);
    l.bind("SDL_PauseAudioDevice", s.PauseAudioDevice);
    l.bind("SDL_LockAudioDevice", s.LockAudioDevice);
    l.bind("SDL_UnlockAudioDevice", s.UnlockAudioDevice);
    l.bind("SDL_NewAudioStream", s.NewAudioStream);
    l.bind("SDL_AudioStreamPut", s.AudioStreamPut);
    l.bind("SDL_AudioStreamGet", s.AudioStreamGet);
    l.bind("SDL_AudioStreamAvailable", s.AudioStreamAvailable);
    l.bind("SDL_AudioStreamFlush", s.AudioStreamFlush);
    l.bind("SDL_AudioStreamClear", s.AudioStreamClear);
    l.bind("SDL_FreeAudioStream", s.FreeAudioStream);
}
} // namespace

// The names follow the Linux convention: the one ending in .so.0 carries the ABI version and is
// what a runtime package installs, while plain libSDL2.so usually comes with the development
// package. The caller's error text is handed on to loadOnce.
const SdlLibrary* SdlLibrary::get(std::string& error) {
    return SharedLibrary::loadOnce<SdlLibrary>("SDL2", {"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"},
                                               &bindAll, error);
}

} // namespace engine
