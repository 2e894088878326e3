#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gameplay {

/// A small container of byte arrays under text keys, with typed accessors, and a binary form of its own tagged with
/// a magic number: the outer form of a challenge payload. Keys keep the order in which they were first set.
///
/// Binary form, little-endian: the magic (int32), the entry count N (int32), then N entries of a key (its UTF-8
/// byte length in 7-bit groups, lowest first, then the bytes), a value length V (int32) and V bytes.
class ByteArrayDictionary {
public:
    static constexpr int32_t k_ByteArrayDictionaryMagic = 0x5A1700D1;

    enum class ReadError { None, WrongMagic, Format };
    struct ReadResult;

    bool HasKey(std::string_view name) const { return Find(name) != nullptr; }
    const std::vector<uint8_t>* GetArray(std::string_view name) const { return Find(name); }
    void SetArray(std::string_view name, std::vector<uint8_t> value);

    void SetInt(std::string_view name, int32_t value);
    void SetFloat(std::string_view name, float value);
    void SetString(std::string_view name, std::string_view value);
    /// `defaultValue` when the key is missing or its bytes are too few for the value; bytes beyond it are ignored.
    int32_t GetInt(std::string_view name, int32_t defaultValue) const;
    float GetFloat(std::string_view name, float defaultValue) const;
    /// Invalid UTF-8 comes back as replacement characters.
    std::string GetString(std::string_view name, std::string_view defaultValue) const;

    size_t Count() const { return m_Values.size(); }
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& Entries() const { return m_Values; }

    std::vector<uint8_t> ToArray() const;
    /// Bytes that do not start with the magic are refused with a warning; bytes cut short inside a key or a length,
    /// a negative value length or a length past five 7-bit groups are a format failure. A value cut short by the end
    /// of the data keeps the bytes there are. Nothing is allocated beyond what the data holds.
    static ReadResult FromArray(const std::vector<uint8_t>& payload);

    /// The 7-bit length encoding, on its own.
    static void Write7BitLength(std::vector<uint8_t>& out, uint32_t length);

private:
    const std::vector<uint8_t>* Find(std::string_view name) const;

    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_Values;
};

/// What `ByteArrayDictionary::FromArray` read: a dictionary, or why there is none.
struct ByteArrayDictionary::ReadResult {
    std::optional<ByteArrayDictionary> dictionary;
    ReadError error = ReadError::None;
    std::string why;  ///< What was wrong, for a log line.
};

/// `text` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitiseUtf8(std::string_view text);

}  // namespace gameplay
