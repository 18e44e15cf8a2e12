/*
 * Decodes an Ogg Vorbis file to interleaved 16-bit samples in the machine's byte order, through
 * library functions loaded at run time. open() checks the format and fixes the rate and channel
 * count that the rest of the stream must keep. read() reports no error itself: it returns what it
 * got, records the reason through damaged(), and sets ended_, which stops further reading until
 * rewind() succeeds.
 */
#include "engine/audio/VorbisDecoder.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace engine {

namespace {
std::string describe(long code) {
    switch (code) {
    case OV_EREAD:
        return "the file cannot be read";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EVERSION:
        return "an unknown Vorbis version";
    case OV_EBADHEADER:
        return "a damaged Vorbis header";
    case OV_EFAULT:
        return "the decoder failed";
    case OV_EBADLINK:
        return "a damaged page";
    case OV_EBADPACKET:
        return "a damaged packet";
    case OV_ENOSEEK:
        return "the file cannot be rewound";
    default:
        return "decoding error " + std::to_string(code);
    }
}
} // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(const std::filesystem::path& file, std::string& why) {
    std::string error;
    const VorbisLibrary* lib = VorbisLibrary::get(error);
    if (lib == nullptr) {
        why = "Ogg Vorbis clips cannot be decoded: " + error;
        return nullptr;
    }
    std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
    if (const int code = lib->fopen(file.string().c_str(), &d->file_); code != 0) {
        // The library has freed what it opened.
        why = code == -1 ? "cannot open the file" : describe(code);
        return nullptr;
    }
    // Set only once fopen has succeeded, because the destructor clears file_ whenever lib_ is set.
    // The early return below relies on that to close the file.
    d->lib_ = lib;
    const vorbis_info* info = lib->info(&d->file_, -1);
    // The rate is a long, which can be wider than the int it is narrowed to.
    if (info == nullptr || info->channels <= 0 || info->rate <= 0 || info->rate > INT_MAX) {
        why = "invalid Vorbis format";
        return nullptr;
    }
    d->rate_ = static_cast<int>(info->rate);
    d->channels_ = info->channels;
    return d;
}

VorbisDecoder::~VorbisDecoder() {
    if (lib_) lib_->clear(&file_);
}

// Keeps the first reason, so a later error does not hide it.
void VorbisDecoder::damaged(const std::string& what) {
    if (damage_.empty()) damage_ = what;
}

std::size_t VorbisDecoder::read(std::uint8_t* to, std::size_t bytes) {
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    // Caps the size to what the library's int parameter can hold, then rounds down to whole
    // frames: in stereo a frame is 4 bytes, so a request for 1026 becomes 1024.
    bytes = std::min<std::size_t>(bytes, INT_MAX) / frameBytes * frameBytes;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    std::size_t got = 0;
    while (got < bytes && !ended_) {
        int link = link_;
        const long n = lib_->read(&file_, reinterpret_cast<char*>(to + got), static_cast<int>(bytes - got),
                                  bigEndian, 2, 1, &link);
        if (n == OV_HOLE) {
            damaged("a gap in the data was skipped");
            // The library has already moved past the gap, so the next call goes on with the data
            // after it.
            continue;
        }
        if (n <= 0) {
            // Zero is the normal end of the stream and only a negative value is an error; both
            // keep the bytes read so far.
            if (n < 0) damaged(describe(n));
            ended_ = true;
            break;
        }
        if (link != link_) {
            // A chained stream in another format would play as noise: it ends the clip.
            const vorbis_info* info = lib_->info(&file_, link);
            if (info == nullptr || info->rate != rate_ || info->channels != channels_) {
                damaged("a chained stream changes the format");
                ended_ = true;
                break;
            }
            link_ = link;
        }
        // Counted only now, so a block refused above is left out of the returned size although it
        // was already written to the buffer.
        got += static_cast<std::size_t>(n);
    }
    frames_ += static_cast<std::int64_t>(got / frameBytes);
    return got;
}

bool VorbisDecoder::rewind() {
    if (const int code = lib_->pcmSeek(&file_, 0); code != 0) {
        damaged(describe(code));
        ended_ = true;
        return false;
    }
    // Sample 0 lies in the first link of a chained file. Any recorded damage is kept across the
    // rewind.
    link_ = 0;
    frames_ = 0;
    ended_ = false;
    return true;
}

} // namespace engine
