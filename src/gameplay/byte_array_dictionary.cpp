/*
 * Packs named byte arrays into one little-endian buffer and reads them back. The typed setters
 * turn a value into bytes and store them through SetArray; the typed getters fetch those bytes
 * with Find and decode them, or return the caller's default. ToArray and FromArray must keep the
 * same field order, since the buffer has no type or field tags. The readers share a cursor, `at`,
 * which must stay at or below `size`, because the room left is computed as the unsigned `size -
 * at`.
 */
#include "gameplay/byte_array_dictionary.h"

#include <algorithm>
#include <bit>

#include "engine/platform/log.h"

namespace gameplay {

namespace {
constexpr int kMaxLengthGroups = 5;  // 35 bits: enough for any 32-bit length.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Shifting instead of copying memory makes the bytes the same on any host: 0x01020304 goes out as
// 04 03 02 01.
void WriteInt(std::vector<uint8_t>& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// On failure neither `at` nor `v` is changed.
bool ReadInt(const uint8_t* data, size_t size, size_t& at, int32_t& v) {
    if (size - at < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data[at + static_cast<size_t>(i)]) << (8 * i);
    at += 4;
    v = static_cast<int32_t>(u);
    return true;
}

// FromArray words the two failures differently; ReadLengthPrefixed treats them alike.
enum class LengthRead { Ok, CutShort, TooLong };

// Reads groups until a byte has its top bit clear: AC 02 gives 0x2C + (2 << 7) = 300. The fifth
// group reaches bit 34, hence the 64-bit result. On failure `at` has already moved past the bytes
// read.
LengthRead Read7BitLength(const uint8_t* data, size_t size, size_t& at, uint64_t& length) {
    length = 0;
    for (int group = 0; group < kMaxLengthGroups; ++group) {
        if (at >= size) return LengthRead::CutShort;
        uint8_t b = data[at++];
        length |= static_cast<uint64_t>(b & 0x7F) << (7 * group);
        if ((b & 0x80) == 0) return LengthRead::Ok;
    }
    return LengthRead::TooLong;
}

// The length and the text it announces, from the start of `bytes`; false when the bytes are too few.
bool ReadLengthPrefixed(const std::vector<uint8_t>& bytes, std::string& text) {
    size_t at = 0;
    uint64_t length = 0;
    if (Read7BitLength(bytes.data(), bytes.size(), at, length) != LengthRead::Ok) return false;
    // Comparing with the room left avoids a sum that could wrap. Bytes after the text are ignored.
    if (length > bytes.size() - at) return false;
    text.assign(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(length));
    return true;
}

// Bytes of a sequence that starts with `lead`, 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // leads above 0xF4 would pass U+10FFFF.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::string SanitiseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int n = SequenceLength(lead);
        // The room is checked before any later byte is read, so a sequence cut off by the end of
        // the text is invalid.
        bool ok = n > 0 && i + static_cast<size_t>(n) <= text.size();
        for (int k = 1; ok && k < n; ++k)
            ok = IsContinuation(static_cast<unsigned char>(text[i + static_cast<size_t>(k)]));
        if (ok && n >= 3) {
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            auto second = static_cast<unsigned char>(text[i + 1]);
            if (lead == 0xE0 && second < 0xA0) ok = false;
            if (lead == 0xED && second > 0x9F) ok = false;
            if (lead == 0xF0 && second < 0x90) ok = false;
            if (lead == 0xF4 && second > 0x8F) ok = false;
        }
        if (ok) {
            out.append(text.substr(i, static_cast<size_t>(n)));
            i += static_cast<size_t>(n);
        } else {
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 41 becomes two replacements and then "A". The output can thus outgrow the
            // reserved size.
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

// A linear search; the returned pointer must not be kept across a SetArray, which may move the
// entries.
const std::vector<uint8_t>* ByteArrayDictionary::Find(std::string_view name) const {
    for (const auto& [key, value] : m_Values)
        if (key == name) return &value;
    return nullptr;
}

// Replacing a value in place keeps keys unique and leaves the entry where it was in the order.
void ByteArrayDictionary::SetArray(std::string_view name, std::vector<uint8_t> value) {
    for (auto& [key, stored] : m_Values)
        if (key == name) {
            stored = std::move(value);
            return;
        }
    m_Values.emplace_back(std::string(name), std::move(value));
}

void ByteArrayDictionary::SetInt(std::string_view name, int32_t value) {
    std::vector<uint8_t> bytes;
    WriteInt(bytes, value);
    SetArray(name, std::move(bytes));
}

// Stores the bit pattern, not a rounded number, so GetInt on a stored 1.0f returns 1065353216.
void ByteArrayDictionary::SetFloat(std::string_view name, float value) { SetInt(name, std::bit_cast<int32_t>(value)); }

void ByteArrayDictionary::SetString(std::string_view name, std::string_view value) {
    std::vector<uint8_t> bytes;
    Write7BitLength(bytes, static_cast<uint32_t>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    SetArray(name, std::move(bytes));
}

int32_t ByteArrayDictionary::GetInt(std::string_view name, int32_t defaultValue) const {
    const std::vector<uint8_t>* bytes = Find(name);
    size_t at = 0;
    int32_t v = 0;
    return bytes && ReadInt(bytes->data(), bytes->size(), at, v) ? v : defaultValue;
}

float ByteArrayDictionary::GetFloat(std::string_view name, float defaultValue) const {
    const std::vector<uint8_t>* bytes = Find(name);
    size_t at = 0;
    int32_t v = 0;
    return bytes && ReadInt(bytes->data(), bytes->size(), at, v) ? std::bit_cast<float>(v) : defaultValue;
}

std::string ByteArrayDictionary::GetString(std::string_view name, std::string_view defaultValue) const {
    const std::vector<uint8_t>* bytes = Find(name);
    std::string text;
    // A stored empty string is a single zero length byte and comes back empty, whereas an entry
    // with no bytes at all gives the default.
    if (!bytes || !ReadLengthPrefixed(*bytes, text)) return std::string(defaultValue);
    return SanitiseUtf8(text);
}

void ByteArrayDictionary::Write7BitLength(std::vector<uint8_t>& out, uint32_t length) {
    while (length >= 0x80) {
        // The cast keeps the low eight bits and the set top bit says more follows: 300 writes AC,
        // then 02.
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
}

std::vector<uint8_t> ByteArrayDictionary::ToArray() const {
    // Eight bytes for the magic and the count; each key length is then reckoned at its five-byte
    // maximum, so the reserve is an upper bound.
    size_t size = 8;
    for (const auto& [key, value] : m_Values) size += kMaxLengthGroups + key.size() + 4 + value.size();
    std::vector<uint8_t> out;
    out.reserve(size);
    WriteInt(out, k_ByteArrayDictionaryMagic);
    WriteInt(out, static_cast<int32_t>(m_Values.size()));
    for (const auto& [key, value] : m_Values) {
        Write7BitLength(out, static_cast<uint32_t>(key.size()));
        out.insert(out.end(), key.begin(), key.end());
        WriteInt(out, static_cast<int32_t>(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

// Any failure discards the entries read so far. A zero or negative count gives an empty
// dictionary, and bytes after the last entry are ignored.
ByteArrayDictionary::ReadResult ByteArrayDictionary::FromArray(const std::vector<uint8_t>& payload) {
    auto fail = [](std::string why) { return ReadResult{std::nullopt, ReadError::Format, std::move(why)}; };
    const uint8_t* data = payload.data();
    const size_t size = payload.size();
    size_t at = 0;
    int32_t magic = 0;
    if (!ReadInt(data, size, at, magic)) return fail("the data is too short to hold the magic number");
    if (magic != k_ByteArrayDictionaryMagic) {
        engine::Log::Warning("Incompatible binary data");
        return {std::nullopt, ReadError::WrongMagic, "the magic number is wrong"};
    }
    int32_t count = 0;
    if (!ReadInt(data, size, at, count)) return fail("the entry count is cut short");
    ByteArrayDictionary d;
    // The count is never trusted to size anything: entries are read while it lasts.
    for (int32_t i = 0; i < count; ++i) {
        uint64_t keyLength = 0;
        switch (Read7BitLength(data, size, at, keyLength)) {
            case LengthRead::CutShort: return fail("a key length is cut short");
            case LengthRead::TooLong: return fail("a key length runs past five bytes");
            case LengthRead::Ok: break;
        }
        if (keyLength > size - at) return fail("a key is cut short");
        std::string key(reinterpret_cast<const char*>(data + at), static_cast<size_t>(keyLength));
        at += static_cast<size_t>(keyLength);
        int32_t valueLength = 0;
        if (!ReadInt(data, size, at, valueLength)) return fail("a value length is cut short");
        if (valueLength < 0) return fail("a negative value length");
        // With 10 bytes announced and 4 left, 4 are kept. That uses up the data, so if the count
        // promises another entry, its key length fails as cut short; only the last entry can be
        // shortened.
        size_t take = std::min(static_cast<size_t>(valueLength), size - at);
        // A repeated key overwrites the earlier value, so Count may end up below the stored count.
        d.SetArray(key, std::vector<uint8_t>(data + at, data + at + take));
        at += take;
    }
    return {std::move(d), ReadError::None, {}};
}

}  // namespace gameplay
