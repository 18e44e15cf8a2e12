#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// SDL2, loaded at run time when a window, an audio device or a message box is really opened
// (SharedLibrary). A headless run never maps it nor the display, sound and input libraries it
// brings. Only the functions the engine calls are bound.
struct SdlLibrary {
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_ShowSimpleMessageBox) ShowSimpleMessageBox = nullptr;
    // Windows and their GL contexts.
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&::SDL_SetWindowTitle) SetWindowTitle = nullptr;
    decltype(&::SDL_SetWindowIcon) SetWindowIcon = nullptr;
    decltype(&::SDL_SetWindowFullscreen) SetWindowFullscreen = nullptr;
    decltype(&::SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
    decltype(&::SDL_GL_ResetAttributes) GL_ResetAttributes = nullptr;
    decltype(&::SDL_GL_CreateContext) GL_CreateContext = nullptr;
    decltype(&::SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
    decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent = nullptr;
    decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
    decltype(&::SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
    decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
    decltype(&::SDL_GL_GetProcAddress) GL_GetProcAddress = nullptr;
    // Events and gamepads.
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_GameControllerOpen) GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) GameControllerClose = nullptr;
    decltype(&::SDL_GameControllerGetJoystick) GameControllerGetJoystick = nullptr;
    decltype(&::SDL_GameControllerEventState) GameControllerEventState = nullptr;
    decltype(&::SDL_JoystickInstanceID) JoystickInstanceID = nullptr;
    // Surfaces (icons, rendered text).
    decltype(&::SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom = nullptr;
    decltype(&::SDL_ConvertSurfaceFormat) ConvertSurfaceFormat = nullptr;
    decltype(&::SDL_FreeSurface) FreeSurface = nullptr;
    decltype(&::SDL_LockSurface) LockSurface = nullptr;
    decltype(&::SDL_UnlockSurface) UnlockSurface = nullptr;
    // The audio device the game's mixer plays on, and the converter of clips made in
    // another format.
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
    decltype(&::SDL_NewAudioStream) NewAudioStream = nullptr;
    decltype(&::SDL_AudioStreamPut) AudioStreamPut = nullptr;
    decltype(&::SDL_AudioStreamGet) AudioStreamGet = nullptr;
    decltype(&::SDL_AudioStreamAvailable) AudioStreamAvailable = nullptr;
    decltype(&::SDL_AudioStreamFlush) AudioStreamFlush = nullptr;
    decltype(&::SDL_AudioStreamClear) AudioStreamClear = nullptr;
    decltype(&::SDL_FreeAudioStream) FreeAudioStream = nullptr;

    // The library, loaded once and kept for the rest of the run; nullptr with the reason in
    // `error` when it is not installed or lacks a function.
    static const SdlLibrary* get(std::string& error);
};

} // namespace engine
