/*
 * Fills a table of libvorbisfile functions from the shared library at run time, naming the
 * versioned file ahead of the plain one; each symbol is bound to the member of matching type.
 */
#include "engine/audio/VorbisLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {
void bindAll(SharedLibrary& l, VorbisLibrary& v) {
    l.bind("ov_fopen", v.fopen);
    l.bind("ov_clear", v.clear);
    l.bind("ov_info", v.info);
    l.bind("ov_read", v.read);
    l.bind("ov_pcm_seek", v.pcmSeek);
}
} // namespace

const VorbisLibrary* VorbisLibrary::get(std::string& error) {
    return SharedLibrary::loadOnce<VorbisLibrary>("libvorbisfile", {"libvorbisfile.so.3", "libvorbisfile.so"},
                                                  &bindAll, error);
}

} // namespace engine
