#pragma once

// Only the declarations: the game opens files through ov_fopen, not the header's own callbacks.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <string>

namespace engine {

// libvorbisfile (with libvorbis and libogg), loaded at run time when an Ogg Vorbis clip is
// first read (SharedLibrary); a run that plays no such clip, and every headless run, never
// maps it. Only the functions the clip reader calls are bound.
struct VorbisLibrary {
    decltype(&::ov_fopen) fopen = nullptr;
    decltype(&::ov_clear) clear = nullptr;
    decltype(&::ov_info) info = nullptr;
    decltype(&::ov_read) read = nullptr;
    decltype(&::ov_pcm_seek) pcmSeek = nullptr;

    // The library, loaded once and kept for the rest of the run; nullptr with the reason in
    // `error` when it is not installed or lacks a function.
    static const VorbisLibrary* get(std::string& error);
};

} // namespace engine
