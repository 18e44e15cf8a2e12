/*
 * Describes sound files from their headers, without decoding samples. loadFile opens the file,
 * measures it and looks at the first four bytes to choose readOgg or readWav. Either one fills an
 * Info or gives a reason, and only a complete Info becomes a clip. Both readers fetch small pieces
 * through readAt, which takes absolute offsets, so no step depends on where the previous one left
 * the stream.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Assembles the value byte by byte, so the result does not depend on the machine's byte order or
// on alignment: 44 AC 00 00 (hex) gives 44100.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint64_t le64(const std::uint8_t* p) {
    return std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32);
}

// What a reader learns about a file. For Ogg Vorbis, bits and dataOffset stay 0, since they
// describe only WAV samples.
struct Info {
    int frequency = 0;
    int channels = 0;
    std::int64_t frames = 0;
    AudioClip::Encoding encoding = AudioClip::Encoding::Pcm;
    int bits = 0;
    std::uint64_t dataOffset = 0;
};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

// The sample encoding of a "fmt " chunk: PCM of 8, 16, 24 or 32 bits, or 32-bit float, each
// sample frame holding exactly its channels' samples. False, with the reason, for others.
bool readEncoding(const std::vector<std::uint8_t>& fmt, Info& info, int blockAlign, std::string& why) {
    // The caller must pass at least 16 bytes, as the bit depth is read at offsets 14 and 15. It
    // must also have set info.channels, which the block size check uses.
    std::uint16_t tag = le16(fmt.data());
    if (tag == kFormatExtensible && fmt.size() >= 26) tag = le16(fmt.data() + 24); // the sub-format
    info.bits = le16(fmt.data() + 14);
    const bool pcm =
        tag == kFormatPcm && (info.bits == 8 || info.bits == 16 || info.bits == 24 || info.bits == 32);
    const bool real = tag == kFormatFloat && info.bits == 32;
    if (!pcm && !real) {
        why = "unsupported sample encoding (format " + std::to_string(tag) + ", " +
              std::to_string(info.bits) + " bits; PCM of 8 to 32 bits or 32-bit float is played)";
        return false;
    }
    // Stereo at 16 bits needs a block of 2 * 2 = 4 bytes. Padded layouts, such as 24-bit samples
    // in 4-byte slots, are refused here.
    if (blockAlign != info.channels * (info.bits / 8)) {
        why = "block size " + std::to_string(blockAlign) + " does not match " +
              std::to_string(info.channels) + " channels of " + std::to_string(info.bits) + " bits";
        return false;
    }
    info.encoding = real ? AudioClip::Encoding::Float : AudioClip::Encoding::Pcm;
    return true;
}

// Reads `count` bytes at `offset` (fewer at the end of the file).
std::vector<std::uint8_t> readAt(std::ifstream& in, std::uint64_t offset, std::size_t count) {
    std::vector<std::uint8_t> b(count);
    // An earlier read that hit the end leaves the stream failed, and seeking would then fail too,
    // so the flags are cleared first.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(count));
    b.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return b;
}

// RIFF/WAVE: the "fmt " chunk gives the format, the "data" chunk the size. Only the chunk
// headers are read, never the samples.
bool readWav(std::ifstream& in, std::uint64_t fileSize, Info& info, std::string& why) {
    const std::vector<std::uint8_t> head = readAt(in, 0, 12);
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    // The first chunk follows the 12-byte RIFF header. Unknown chunks are stepped over until
    // "data" ends the walk.
    std::uint64_t pos = 12;
    int blockAlign = 0;
    bool haveFmt = false;
    std::vector<std::uint8_t> fmt;
    while (pos + 8 <= fileSize) {
        const std::vector<std::uint8_t> c = readAt(in, pos, 8);
        if (c.size() < 8) break;
        std::uint32_t size = le32(c.data() + 4);
        std::uint64_t body = pos + 8;
        if (std::memcmp(c.data(), "fmt ", 4) == 0) {
            // At most 40 bytes are fetched, whatever size the chunk claims; that covers the
            // extensible form with its sub-format. A claimed size below 16 leaves fmt empty and
            // fails the next check.
            fmt = size >= 16 ? readAt(in, body, std::min<std::uint32_t>(size, 40))
                             : std::vector<std::uint8_t>{};
            if (fmt.size() < 16) {
                why = "truncated format chunk";
                return false;
            }
            info.channels = le16(fmt.data() + 2);
            info.frequency = static_cast<int>(le32(fmt.data() + 4));
            blockAlign = le16(fmt.data() + 12);
            haveFmt = true;
        } else if (std::memcmp(c.data(), "data", 4) == 0) {
            if (!haveFmt) {
                why = "data before the format chunk";
                return false;
            }
            if (info.channels <= 0 || info.frequency <= 0 || blockAlign <= 0) {
                why = "invalid format (channels, rate or block size is zero)";
                return false;
            }
            if (!readEncoding(fmt, info, blockAlign, why)) return false;
            info.dataOffset = body;
            // A size past the end (streams written without a final size) counts what is there.
            std::uint64_t avail = fileSize - body;
            std::uint64_t bytes = std::min<std::uint64_t>(size, avail);
            // Only whole frames count: 10 bytes with a block of 4 make 2 frames.
            info.frames = static_cast<std::int64_t>(bytes / static_cast<std::uint64_t>(blockAlign));
            return true;
        }
        // RIFF pads odd chunks to an even length: a body at 20 of size 5 puts the next header at
        // 26. The sum is 64-bit, so a huge size ends the loop instead of wrapping round.
        pos = body + size + (size & 1u);
    }
    why = haveFmt ? "no data chunk" : "no format chunk";
    return false;
}

// Ogg Vorbis: the identification header (in the first page) gives the rate and channels,
// the granule position of the last page (within the last 64 KB) the length in frames.
bool readOgg(std::ifstream& in, std::uint64_t fileSize, Info& info, std::string& why) {
    const std::vector<std::uint8_t> b = readAt(in, 0, 4096);
    // 58 bytes is the smallest possible first page: a 27-byte page header, one segment table entry
    // and the 30-byte identification header.
    if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) {
        why = "not an Ogg file";
        return false;
    }
    std::size_t segs = b[26];
    // The packet starts after the segment table, whose length is byte 26. With one segment it
    // starts at 28, so the channel count is at 39 and the rate at 40 to 43.
    std::size_t packet = 27 + segs;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
        why = "not an Ogg Vorbis stream";
        return false;
    }
    info.encoding = AudioClip::Encoding::Vorbis;
    info.channels = b[packet + 11];
    info.frequency = static_cast<int>(le32(b.data() + packet + 12));
    if (info.channels <= 0 || info.frequency <= 0) {
        why = "invalid Vorbis header";
        return false;
    }
    constexpr std::uint64_t kLastPageSpan = 65536 + 14; // an Ogg page is at most 65307 bytes
    const std::uint64_t tailStart = fileSize > kLastPageSpan ? fileSize - kLastPageSpan : 0;
    const std::vector<std::uint8_t> t = readAt(in, tailStart, static_cast<std::size_t>(fileSize - tailStart));
    // Searches backwards for the last page. The first index tried is size - 14, because 14 bytes
    // hold the "OggS" mark, two more bytes and the 8-byte granule position. Fewer than 14 bytes
    // skip the loop.
    for (std::size_t i = t.size() >= 14 ? t.size() - 14 + 1 : 0; i-- > 0;) {
        if (std::memcmp(t.data() + i, "OggS", 4) == 0) {
            std::uint64_t g = le64(t.data() + i + 6);
            // All bits set means that no packet ends on this page, so it carries no length and the
            // search goes on to an earlier page.
            if (g != ~0ull) {
                info.frames = static_cast<std::int64_t>(g);
                return true;
            }
        }
    }
    why = "no final page";
    return false;
}

} // namespace

// samples_ is computed from length_ after clamping, which relies on length_ being declared first.
// Half a second at 44100 gives 22050 frames; a negative length gives 0.
AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : name_(std::move(name)), length_(lengthSeconds < 0.f ? 0.f : lengthSeconds), frequency_(frequency),
      channels_(channels), samples_(static_cast<std::int64_t>(static_cast<double>(length_) * frequency)) {}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("audio clip '" + name + "': cannot open " + file.string());
        return nullptr;
    }
    // Only the headers are read here: the samples are read when the clip first plays.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    const std::uint64_t fileSize = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    const std::vector<std::uint8_t> magic = readAt(in, 0, 4);
    Info info;
    std::string why;
    // The content decides, not the extension. A file too short for the mark goes to readWav, which
    // refuses it.
    bool ok = magic.size() == 4 && std::memcmp(magic.data(), "OggS", 4) == 0
                  ? readOgg(in, fileSize, info, why)
                  : readWav(in, fileSize, info, why);
    if (!ok) {
        Log::error("audio clip '" + name + "': " + file.string() + ": " + why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->frequency_ = info.frequency;
    clip->channels_ = info.channels;
    clip->samples_ = info.frames;
    // Both readers refuse a rate of zero or less, so the division is defined: 66150 frames at
    // 44100 last 1.5 seconds.
    clip->length_ = static_cast<float>(static_cast<double>(info.frames) / info.frequency);
    clip->encoding_ = info.encoding;
    clip->sampleBits_ = info.bits;
    clip->dataOffset_ = info.dataOffset;
    clip->file_ = file;
    return clip;
}

} // namespace engine
