#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>

#include "engine/assets/resources.h"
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

/// Clips being decoded on their own threads, by resource path, until their loader takes them.
struct DecodedAhead {
    std::mutex mutex;
    std::map<std::string, std::future<PcmSound>, std::less<>> clips;
};
DecodedAhead& Ahead() {
    static DecodedAhead ahead;
    return ahead;
}

}  // namespace

PcmSound DecodeOgg(std::string_view bytes, const std::string& where) {
    VorbisReader reader(bytes, where);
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
    if (frames > 0) sound.samples.reserve(size_t(frames) * size_t(sound.channels));

    std::vector<char> chunk(kDecodeChunkBytes);
    int section = 0;
    for (;;) {
        long n = ov_read(reader.Get(), chunk.data(), int(chunk.size()), kBigEndian, kSixteenBit, kSigned, &section);
        if (n == 0) break;
        if (n < 0) throw AssetError(where + ": the Vorbis data is damaged");
        size_t count = size_t(n) / sizeof(int16_t);
        size_t old = sound.samples.size();
        if (int64_t(old + count) > kMaxFrames * sound.channels) throw AssetError(where + ": too long to be a sound");
        sound.samples.resize(old + count);
        std::memcpy(sound.samples.data() + old, chunk.data(), count * sizeof(int16_t));
    }
    if (sound.samples.empty()) throw AssetError(where + ": holds no sound");
    return sound;
}

std::unique_ptr<AudioClip> AudioClip::FromPcm(std::string clipName, PcmSound sound) {
    auto clip = MakeAsset<AudioClip>();
    clip->SetName(std::move(clipName));
    clip->sound = std::move(sound);
    return clip;
}

void AudioClip::DecodeAhead(std::string_view folder) {
    std::lock_guard lock(Ahead().mutex);
    const std::filesystem::path& root = Resources::Root();
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, error)) {
        const std::filesystem::path& file = entry.path();
        if (!entry.is_regular_file(error) || file.extension() != ".ogg") continue;
        std::string path = std::filesystem::path(file).lexically_relative(root).replace_extension().generic_string();
        if (Ahead().clips.contains(path)) continue;
        Ahead().clips.emplace(path, std::async(std::launch::async, [file] {
                                  return DecodeOgg(ReadWholeFile(file).value_or(""), file.string());
                              }));
    }
}

std::unique_ptr<Asset> AudioClip::Load(const AssetSource& source) {
    std::future<PcmSound> ahead;
    {
        std::lock_guard lock(Ahead().mutex);
        if (auto it = Ahead().clips.find(source.path); it != Ahead().clips.end()) {
            ahead = std::move(it->second);
            Ahead().clips.erase(it);
        }
    }
    // A damaged file decoded ahead throws here, as it would have decoding now.
    if (!ahead.valid() || ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        Resources::CountLoadWork("decoding " + source.path);
    PcmSound sound = ahead.valid() ? ahead.get() : DecodeOgg(source.bytes, source.file.string());
    auto clip = FromPcm(source.file.stem().string(), std::move(sound));
    clip->SetPath(source.path);
    return clip;
}

}  // namespace engine
