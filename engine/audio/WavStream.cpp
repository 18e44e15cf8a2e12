/*
 * Turns a clip into the mixer's samples along one of two paths. open() picks the source, a decoder
 * or a plain file, and makes an SDL converter when the rate, channels or sample type differ from
 * the mixer's. read() then either passes raw frames straight out or lets readConverted() feed
 * blocks to the converter until it holds enough. left_ tracks what remains of a WAV file, while
 * the put, given and end frame counts decide where converted output stops. rewind() resets this
 * reading state, and open() relies on it for the first positioning.
 */
#include "engine/audio/WavStream.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/SdlLibrary.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {
// The target size of one raw read; open() rounds it down to whole frames.
constexpr std::size_t kBlockBytes = 8192;

std::uint16_t swapped(std::uint16_t v) {
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}
std::uint32_t swapped(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

SDL_AudioFormat sourceFormat(const AudioClip& clip) {
    if (clip.encoding() == AudioClip::Encoding::Float) return AUDIO_F32LSB;
    switch (clip.sampleBits()) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16LSB;
    default:
        return AUDIO_S32LSB; // 24-bit samples are widened to 32 bits first
    }
}
} // namespace

std::unique_ptr<WavStream> WavStream::open(const AudioClip& clip, const SdlLibrary* sdl, std::string& why) {
    if (clip.file().empty()) {
        why = "the clip has no file";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here on a failed step just
    // returns, and the destructor releases whatever was already made.
    std::unique_ptr<WavStream> s(new WavStream());
    int rate = clip.frequency();
    int channels = clip.channels();
    if (clip.encoding() == AudioClip::Encoding::Vorbis) {
        // Decoded to 16-bit samples in the machine's order, at the stream's own rate.
        s->vorbis_ = VorbisDecoder::open(clip.file(), why);
        if (!s->vorbis_) return nullptr;
        rate = s->vorbis_->rate();
        channels = s->vorbis_->channels();
        s->bits_ = 16;
    } else {
        s->in_.open(clip.file(), std::ios::binary);
        if (!s->in_) {
            why = "cannot open " + clip.file().string();
            return nullptr;
        }
        s->bits_ = clip.sampleBits();
    }
    // Size of one frame as readRaw() delivers it, so 24-bit stereo takes 6 bytes here even though
    // the converter is given 8 (sourceBytes_).
    s->frameBytes_ = static_cast<std::size_t>(channels) * static_cast<std::size_t>(s->bits_ / 8);
    s->begin_ = clip.dataOffset();
    s->bytes_ = static_cast<std::uint64_t>(clip.samples()) * s->frameBytes_;
    // Float is ruled out by its encoding and not only by its size, since a matching bit count
    // alone would not make the samples integers.
    const bool mixFormat = clip.encoding() != AudioClip::Encoding::Float && s->bits_ == 16 &&
                           channels == AudioMixer::kChannels && rate == AudioMixer::kRate;
    if (!mixFormat) {
        if (sdl == nullptr) {
            why = "its format (" + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, " +
                  std::to_string(s->bits_) + " bits) needs SDL's converter";
            return nullptr;
        }
        s->sdl_ = sdl;
        s->sourceRate_ = rate;
        s->sourceBytes_ = static_cast<std::size_t>(channels) *
                          (s->bits_ == 24 ? 4u : static_cast<std::size_t>(s->bits_ / 8));
        // The decoder's samples are in the machine's byte order and a WAV file's are
        // little-endian, hence the two ways of naming the source format.
        s->convert_ =
            sdl->NewAudioStream(s->vorbis_ ? AUDIO_S16SYS : sourceFormat(clip), static_cast<Uint8>(channels),
                                rate, AUDIO_S16SYS, AudioMixer::kChannels, AudioMixer::kRate);
        if (s->convert_ == nullptr) {
            why = std::string("cannot convert its format: ") + sdl->GetError();
            return nullptr;
        }
    }
    // Whole frames a block.
    s->raw_.resize(std::max<std::size_t>(kBlockBytes / s->frameBytes_, 1) * s->frameBytes_);
    // One 32-bit slot for every 3 raw bytes: with 6-byte frames a block is 1365 frames, 8190
    // bytes, and needs 2730 slots.
    if (s->bits_ == 24) s->wide_.resize(s->raw_.size() / 3);
    // Seeks to the samples and sets left_, which is still 0 here; without this call a WAV clip
    // would look finished before its first read.
    if (!s->rewind()) {
        why = "cannot read " + clip.file().string();
        return nullptr;
    }
    return s;
}

std::vector<std::int16_t> WavStream::readAll(const AudioClip& clip, const SdlLibrary* sdl, std::string& why) {
    std::vector<std::int16_t> samples;
    std::unique_ptr<WavStream> s = open(clip, sdl, why);
    if (!s) return samples;
    // The larger of the frequency and 1 keeps a clip with rate 0 from dividing by zero.
    const double ratio = static_cast<double>(AudioMixer::kRate) / std::max(clip.frequency(), 1);
    // An Ogg clip's length is what its last page claims: the room made for it is bounded
    // (about ten minutes), and grows as the samples come when that is not enough.
    const double expected =
        std::clamp(static_cast<double>(clip.samples()) * ratio, 0.0, 600.0 * AudioMixer::kRate);
    // A reservation only: the 64 spare samples absorb rounding in the rate change, and the unused
    // room is given back after the loop.
    samples.reserve(static_cast<std::size_t>(expected) + 64);
    std::int16_t block[4096];
    while (const int got = s->read(block, 4096))
        samples.insert(samples.end(), block, block + got);
    samples.shrink_to_fit();
    // Damage met while decoding is reported ahead of a short frame count, which it may well have
    // caused. The samples are returned in both cases, so a filled `why` does not mean an empty
    // result.
    if (s->vorbis_ && !s->vorbis_->damage().empty())
        why = s->vorbis_->damage();
    else if (s->vorbis_ && s->vorbis_->frames() < clip.samples())
        why = "the file is cut short (" + std::to_string(s->vorbis_->frames()) + " of " +
              std::to_string(clip.samples()) + " frames)";
    return samples;
}

WavStream::~WavStream() {
    // sdl_ is set before convert_ in open(), so it is valid whenever there is a converter to free.
    if (convert_) sdl_->FreeAudioStream(convert_);
}

bool WavStream::rewind() {
    flushed_ = false;
    putFrames_ = 0;
    givenFrames_ = 0;
    // Drops input and output still held from the previous pass, which would otherwise be heard
    // ahead of the first sample.
    if (convert_) sdl_->AudioStreamClear(convert_);
    if (vorbis_) return vorbis_->rewind();
    // Having read up to the end may leave the stream's error bits set, and seekg() fails while
    // they are; they must be cleared first.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(begin_));
    left_ = bytes_;
    return static_cast<bool>(in_);
}

// With a converter, an exhausted source is not yet the end: output may still be waiting, so the
// flush must have happened too. Without one, a remainder smaller than a frame counts as the end
// because readRaw() never returns part of a frame.
bool WavStream::atEnd() const {
    if (convert_)
        return flushed_ && (givenFrames_ >= endFrames_ || sdl_->AudioStreamAvailable(convert_) == 0);
    return vorbis_ ? vorbis_->atEnd() : left_ < frameBytes_;
}

std::size_t WavStream::readRaw(std::uint8_t* to, std::size_t bytes) {
    if (vorbis_) return vorbis_->read(to, bytes);
    // Limits the request to what is left and rounds down to whole frames: with 4-byte frames and
    // 10 bytes left, a request for 4096 becomes 8.
    bytes = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, left_)) / frameBytes_ * frameBytes_;
    if (bytes == 0) return 0;
    in_.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(bytes));
    std::size_t got = static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0));
    got = got / frameBytes_ * frameBytes_;
    // A file cut short under the game ends the clip where it ends.
    left_ = got < bytes ? 0 : left_ - got;
    return got;
}

int WavStream::read(std::int16_t* out, int frames) {
    if (frames <= 0) return 0;
    if (convert_) return readConverted(out, frames);
    // This path runs only for 16-bit samples in the mixer's channel layout, so a frame is 2 bytes
    // and can be read straight into the caller's buffer.
    const std::size_t got =
        readRaw(reinterpret_cast<std::uint8_t*>(out), static_cast<std::size_t>(frames) * 2);
    const int n = static_cast<int>(got / 2);
    // The decoder gives the machine's order already; a WAV file holds little-endian samples.
    if (std::endian::native == std::endian::big && !vorbis_)
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<std::int16_t>(swapped(static_cast<std::uint16_t>(out[i])));
    return n;
}

// Called once per pass, when the source runs dry or the converter refuses a block. It sets the
// exact output length first, so that the padding added here can be cut off again by
// readConverted().
void WavStream::finishConversion() {
    // SDL's converter holds back the last frames for its resampler, and a flush does not
    // always give them back: silence after the clip pushes them out, and the clip ends at the
    // length the rate change gives it.
    const std::int64_t end = (putFrames_ * AudioMixer::kRate + sourceRate_ / 2) / sourceRate_;
    // Bytes the caller has yet to receive; what the converter already holds counts towards them.
    const int need = static_cast<int>((end - givenFrames_) * static_cast<std::int64_t>(sizeof(std::int16_t)));
    // One block's worth of frames in the converter's input layout. Unsigned 8-bit samples rest at
    // 0x80, so zeros there would be a loud offset, not silence.
    const std::vector<std::uint8_t> silence(raw_.size() / frameBytes_ * sourceBytes_, bits_ == 8 ? 0x80 : 0);
    // The limit of 8 blocks ends the loop even if the converter never reports enough output.
    for (int i = 0; i < 8 && sdl_->AudioStreamAvailable(convert_) < need; ++i)
        if (sdl_->AudioStreamPut(convert_, silence.data(), static_cast<int>(silence.size())) != 0) break;
    sdl_->AudioStreamFlush(convert_);
    endFrames_ = end;
    flushed_ = true;
}

int WavStream::readConverted(std::int16_t* out, int frames) {
    // A size in bytes, the unit in which SDL's stream calls count.
    const int want = frames * static_cast<int>(sizeof(std::int16_t)) * AudioMixer::kChannels;
    while (!flushed_ && sdl_->AudioStreamAvailable(convert_) < want) {
        const std::size_t got = readRaw(raw_.data(), raw_.size());
        if (got == 0) {
            finishConversion();
            break;
        }
        int ok;
        if (bits_ == 24) {
            // Little-endian 24-bit samples into the top of 32-bit ones.
            const std::size_t n = got / 3;
            // Counts samples, not frames. The bytes 56 34 12 (hex) become 0x12345600, which puts
            // the sign bit on top and leaves the lowest byte zero.
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t* p = raw_.data() + 3 * i;
                wide_[i] = static_cast<std::int32_t>(
                    (std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 24));
            }
            // The converter reads them as little-endian 32-bit samples.
            if constexpr (std::endian::native == std::endian::big)
                for (std::size_t i = 0; i < n; ++i)
                    wide_[i] = static_cast<std::int32_t>(swapped(static_cast<std::uint32_t>(wide_[i])));
            ok = sdl_->AudioStreamPut(convert_, wide_.data(), static_cast<int>(n * 4));
        } else {
            ok = sdl_->AudioStreamPut(convert_, raw_.data(), static_cast<int>(got));
        }
        if (ok != 0) {
            left_ = 0; // the converter refused: end the clip here
            finishConversion();
            break;
        }
        // Counted only once the converter has accepted the block, because finishConversion() works
        // out the clip's length from this total.
        putFrames_ += static_cast<std::int64_t>(got / frameBytes_);
    }
    // SDL returns a negative number on failure, which the next line turns into 0 frames.
    int n = sdl_->AudioStreamGet(convert_, out, want);
    n = n > 0 ? n / static_cast<int>(sizeof(std::int16_t)) / AudioMixer::kChannels : 0;
    // Cuts off the padding silence: with an end at 2177 and 2000 frames given, a block of 512 is
    // shortened to 177, and later reads give 0.
    if (flushed_) n = static_cast<int>(std::clamp<std::int64_t>(endFrames_ - givenFrames_, 0, n));
    givenFrames_ += n;
    return n;
}

} // namespace engine
