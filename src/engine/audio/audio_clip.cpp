#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "engine/assets/resources.h"
#include "engine/audio/audio_device_internal.h"
#include "engine/scene/asset_value.h"

namespace engine {

namespace {

// A clip longer than this is a mistake in the file, not music: refuse it before allocating.
constexpr int64_t kMaxFrames = int64_t(48000) * 60 * 20;
constexpr int kDecodeChunkBytes = 16 * 1024;
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
constexpr int kSixteenBit = 2;
constexpr int kSigned = 1;

/// The file's bytes as a stream that vorbisfile can read and seek.
struct MemoryStream {
    std::string_view bytes;
    size_t at = 0;

    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto& s = *static_cast<MemoryStream*>(self);
        size_t wanted = size * count;
        size_t n = std::min(wanted, s.bytes.size() - s.at);
        std::memcpy(out, s.bytes.data() + s.at, n);
        s.at += n;
        return size > 0 ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto& s = *static_cast<MemoryStream*>(self);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s.at) : int64_t(s.bytes.size());
        int64_t to = base + offset;
        if (to < 0 || to > int64_t(s.bytes.size())) return -1;
        s.at = size_t(to);
        return 0;
    }
    static long Tell(void* self) { return long(static_cast<MemoryStream*>(self)->at); }
};

/// Owns an open vorbisfile handle.
class VorbisReader {
public:
    VorbisReader(std::string_view bytes, const std::string& where) : stream{bytes} {
        ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
        if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
            throw AssetError(where + ": not an Ogg Vorbis file");
        open = true;
    }
    ~VorbisReader() {
        if (open) ov_clear(&file);
    }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    OggVorbis_File* operator->() { return &file; }
    OggVorbis_File* Get() { return &file; }

private:
    MemoryStream stream;
    OggVorbis_File file{};
    bool open = false;
};

/// Checks what kind of stream the file holds and gives its channels, rate and frames (0 when unknown), without
/// decoding any sound.
PcmSound CheckedHeader(VorbisReader& reader, const std::string& where, int64_t& outFrames) {
    const vorbis_info* info = ov_info(reader.Get(), -1);
    if (!info) throw AssetError(where + ": the Vorbis stream has no header");
    if (info->channels < 1 || info->channels > 2)
        throw AssetError(where + ": " + std::to_string(info->channels) + " channels; only mono and stereo play");
    if (ov_streams(reader.Get()) != 1) throw AssetError(where + ": more than one stream");
    PcmSound sound;
    sound.channels = info->channels;
    sound.frequency = int(info->rate);
    ogg_int64_t frames = ov_pcm_total(reader.Get(), -1);
    if (frames > kMaxFrames) throw AssetError(where + ": too long to be a sound");
    outFrames = std::max<int64_t>(frames, 0);
    return sound;
}

}  // namespace

namespace {

/// Decodes the whole stream, handing each piece of samples to `take` as it comes; gives the stream's channels and
/// rate, with no samples. Throws as `DecodeOgg` does.
template <class Take>
PcmSound DecodeInPieces(std::string_view bytes, const std::string& where, Take take) {
    VorbisReader reader(bytes, where);
    int64_t frames = 0;
    PcmSound sound = CheckedHeader(reader, where, frames);
    take(std::span<const int16_t>(), frames * sound.channels);

    int16_t chunk[kDecodeChunkBytes / sizeof(int16_t)];
    int section = 0;
    int64_t total = 0;
    for (;;) {
        long n = ov_read(reader.Get(), reinterpret_cast<char*>(chunk), int(sizeof(chunk)), kBigEndian, kSixteenBit,
                         kSigned, &section);
        if (n == 0) break;
        if (n < 0) throw AssetError(where + ": the Vorbis data is damaged");
        size_t count = size_t(n) / sizeof(int16_t);
        total += int64_t(count);
        if (total > kMaxFrames * sound.channels) throw AssetError(where + ": too long to be a sound");
        take(std::span<const int16_t>(chunk, count), 0);
    }
    if (total == 0) throw AssetError(where + ": holds no sound");
    return sound;
}

/// Decodes the file through to its end without keeping the samples: what is left of a damaged file is found at
/// load. Gives the channels and rate, and the sample frames decoded.
PcmSound CheckOgg(std::string_view bytes, const std::string& where, int64_t& outFrames) {
    int64_t samples = 0;
    PcmSound sound = DecodeInPieces(bytes, where,
                                    [&](std::span<const int16_t> piece, int64_t) { samples += int64_t(piece.size()); });
    outFrames = samples / sound.channels;
    return sound;
}

}  // namespace

PcmSound DecodeOgg(std::string_view bytes, const std::string& where) {
    std::vector<int16_t> samples;
    PcmSound sound = DecodeInPieces(bytes, where, [&](std::span<const int16_t> piece, int64_t expected) {
        if (expected > 0) samples.reserve(size_t(expected));
        samples.insert(samples.end(), piece.begin(), piece.end());
    });
    sound.samples = std::move(samples);
    return sound;
}

std::unique_ptr<AudioClip> AudioClip::FromPcm(std::string clipName, PcmSound sound) {
    auto clip = MakeAsset<AudioClip>();
    clip->SetName(std::move(clipName));
    clip->frames = sound.channels > 0 ? int64_t(sound.samples.size()) / sound.channels : 0;
    clip->sound = std::move(sound);
    return clip;
}

std::unique_ptr<Asset> AudioClip::Load(const AssetSource& source) {
    const std::string where = source.file.string();
    int64_t frames = 0;
    PcmSound header;
    {
        VorbisReader reader(source.bytes, where);
        header = CheckedHeader(reader, where, frames);
    }
    std::unique_ptr<AudioClip> clip;
    if (double(frames) > kStreamAboveSeconds * header.frequency) {
        clip = MakeAsset<AudioClip>();
        clip->SetName(source.file.stem().string());
        clip->sound = std::move(header);
        clip->frames = frames;
        clip->streamed = true;
        clip->encoded = source.bytes;
    } else {
        Resources::CountLoadWork("decoding " + source.path);
        if (AudioDevice::OpenCount() > 0) {
            clip = FromPcm(source.file.stem().string(), DecodeOgg(source.bytes, where));
        } else {
            // Decoded all the same, so that a damaged file is found now rather than when it first plays, but not
            // kept: nothing could play it.
            clip = MakeAsset<AudioClip>();
            clip->SetName(source.file.stem().string());
            clip->sound = CheckOgg(source.bytes, where, clip->frames);
        }
        KeepWhereToDecodeAgain(*clip, source);
        if (!clip->HoldsSamples()) clip->ReleaseSamples();
    }
    clip->SetPath(source.path);
    return clip;
}

void AudioClip::KeepWhereToDecodeAgain(AudioClip& clip, const AssetSource& source) {
    // The file on the disk is the one decoded when it is still the size of the bytes decoded: those came from it
    // a moment ago. Bytes from anywhere else are all the clip could decode from again, so it keeps them.
    std::error_code error;
    const auto onDisk = std::filesystem::file_size(source.file, error);
    if (!error && onDisk == source.bytes.size())
        clip.file = source.file;
    else
        clip.encoded = source.bytes;
}

std::string_view AudioClip::Encoded(std::string& outRead) const {
    if (!encoded.empty() || file.empty()) return encoded;
    outRead = ReadWholeFile(file).value_or("");
    return outRead;
}

PcmSound AudioClip::DecodeAll() const {
    if (HoldsSamples()) return sound;
    PcmSound whole;
    std::string read;
    const std::string_view bytes = Encoded(read);
    if (bytes.empty()) return whole;
    try {
        whole = DecodeOgg(bytes, Path());
    } catch (const AssetError&) {
        // It decoded when it was loaded; bytes that no longer do (a file changed since) are silence, not a crash.
        whole = {};
    }
    return whole;
}

namespace {
/// The clips that let go of their samples, to decode again for a device that opens later.
std::vector<AudioClip*>& Released() {
    static std::vector<AudioClip*> clips;
    return clips;
}
}  // namespace

AudioClip::~AudioClip() { std::erase(Released(), this); }

bool AudioClip::ReleaseSamples() {
    if (streamed || (encoded.empty() && file.empty())) return false;
    std::vector<int16_t>().swap(sound.samples);  // Their storage too, not just their count.
    if (std::find(Released().begin(), Released().end(), this) == Released().end()) Released().push_back(this);
    return true;
}

void AudioClip::DecodeReleasedAgain() {
    std::vector<AudioClip*> clips;
    std::swap(clips, Released());
    for (AudioClip* clip : clips) {
        Resources::CountLoadWork("decoding " + clip->Path());
        clip->sound.samples = clip->DecodeAll().samples;
    }
}

struct AudioClipReader::Decoder {
    explicit Decoder(const AudioClip& clip) : reader(clip.Encoded(read), clip.Path()) {}
    std::string read;  ///< A short clip's file, read again; before `reader`, which reads from it.
    VorbisReader reader;
};

AudioClipReader::AudioClipReader(const AudioClip& clip) : clip(clip) {
    const bool fromFile = !clip.HoldsSamples() && (!clip.encoded.empty() || !clip.file.empty());
    if (!clip.IsStreamed() && !fromFile) return;
    try {
        decoder = std::make_unique<Decoder>(clip);
    } catch (const AssetError&) {
        // A short clip's file gone or changed since it was loaded: the reader gives silence (no frames).
        decoder.reset();
    }
}

AudioClipReader::~AudioClipReader() = default;

void AudioClipReader::Seek(int64_t frame) {
    at = std::clamp<int64_t>(frame, 0, clip.Frames());
    if (decoder && ov_pcm_seek(decoder->reader.Get(), at) != 0) at = clip.Frames();
}

int AudioClipReader::Read(int16_t* out, int count, bool loop) {
    int done = 0;
    while (done < count) {
        int n = ReadOnce(out + size_t(done) * size_t(clip.Channels()), count - done);
        done += n;
        if (n > 0) continue;
        // At the end: a loop goes on from the start, unless the clip has nothing to give.
        if (!loop || at == 0) break;
        Seek(0);
        if (at != 0) break;
    }
    return done;
}

int AudioClipReader::ReadOnce(int16_t* out, int count) {
    const int channels = clip.Channels();
    int wanted = int(std::min<int64_t>(count, clip.Frames() - at));
    if (wanted <= 0 || channels <= 0) return 0;
    if (!decoder) {
        // Samples let go after this reader opened end the clip here rather than being read past.
        const int64_t held = int64_t(clip.Samples().size()) / channels;
        wanted = int(std::min<int64_t>(wanted, held - at));
        if (wanted <= 0) return 0;
        std::copy_n(clip.Samples().data() + at * channels, size_t(wanted) * size_t(channels), out);
        at += wanted;
        return wanted;
    }
    const int bytesPerFrame = channels * int(sizeof(int16_t));
    int section = 0;
    long n = ov_read(decoder->reader.Get(), reinterpret_cast<char*>(out), wanted * bytesPerFrame, kBigEndian,
                     kSixteenBit, kSigned, &section);
    if (n < 0) {
        // A damaged page: its frames are silent rather than lost, so the play head stays in time.
        int skip = std::min(wanted, kDecodeChunkBytes / bytesPerFrame);
        std::fill_n(out, size_t(skip) * size_t(channels), int16_t(0));
        Seek(at + skip);
        return skip;
    }
    int frames = int(n / bytesPerFrame);
    // The stream may be shorter than its header said: its end is where the reading stops.
    if (frames == 0) at = clip.Frames();
    at += frames;
    return frames;
}

}  // namespace engine
