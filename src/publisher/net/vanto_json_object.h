#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

/// The one JSON codec of the publisher layer: it reads what the native SDKs send back, the JSON-valued online
/// parameters and the answers of web services, and writes the arguments of native calls and the bodies of web
/// requests. It never throws: text that does not read gives a null or partial value.
///
/// It is deliberately lenient in the ways the native side has always been able to rely on (commas are optional,
/// text after the first value is ignored, a number with an exponent but no decimal point reads as 0), and strict in
/// one: a \u escape that is not four hexadecimal digits spoils the whole read. Hostile text cannot exhaust the
/// stack or memory: nesting deeper than `Parser::kMaxDepth` or text longer than `Parser::kMaxTextBytes` reads as
/// null.
///
/// Strings are UTF-8 in memory. On the wire every character outside printable ASCII is a \u escape of its UTF-16
/// code units, so a character outside the basic plane travels as two surrogates.
class VantoJSONObject {
public:
    class Value;
    class Map;
    using List = std::vector<Value>;
    class Parser;
    class Serializer;

    /// One value read from the start of `text`; null for empty text or text that does not read.
    static Value Deserialize(std::string_view text);
    /// `value` as JSON text with no white space between tokens, in printable ASCII only.
    static std::string Serialize(const Value& value);
};

/// A JSON object: its members in the order they were first set. Setting a key again replaces its value in place.
/// Keys are UTF-8 like every string: a byte of a key that is not becomes U+FFFD as the key is set or looked up, the
/// way the writer would write it, so two keys that differ only in such bytes are one member.
class VantoJSONObject::Map {
public:
    using Member = std::pair<std::string, Value>;

    Map();
    Map(std::initializer_list<Member> members);
    Map(const Map& other);
    Map(Map&& other) noexcept;
    Map& operator=(const Map& other);
    Map& operator=(Map&& other) noexcept;
    ~Map();

    void Set(std::string key, Value value);
    /// The value under `key`, or nullptr when there is no such member.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// The text form of the member under `key`: empty when it is absent or null.
    std::string Text(std::string_view key) const;

    // Defined below the value type: the member list cannot be asked anything while a value is incomplete.
    size_t Size() const;
    bool Empty() const;
    std::vector<Member>::const_iterator begin() const;
    std::vector<Member>::const_iterator end() const;

    bool operator==(const Map& other) const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Small records are searched in order; a big object builds an index so that hostile text with many keys
    // cannot make reading quadratic.
    static constexpr size_t kIndexFrom = 16;

    void RebuildIndex();

    std::vector<Member> members;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index;
};

/// A JSON value: null, a boolean, a 64-bit integer, a double, a string, a list or a map.
class VantoJSONObject::Value {
public:
    enum class Kind { Null, Boolean, Integer, Floating, String, List, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool flag) : data(flag) {}
    /// Any signed or unsigned integer of 8 to 64 bits.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
             !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t> &&
             !std::is_same_v<I, wchar_t>) Value(I number) {
        // Only an unsigned number past the signed range needs the unsigned form.
        if (std::is_signed_v<I> || static_cast<uint64_t>(number) <= static_cast<uint64_t>(INT64_MAX))
            data = static_cast<int64_t>(number);
        else
            data = static_cast<uint64_t>(number);
    }
    Value(double number) : data(number) {}
    Value(float number) : data(static_cast<double>(number)) {}
    /// A single character is a one-character string.
    Value(char character) : data(std::string(1, character)) {}
    /// One UTF-16 code unit; a lone surrogate becomes the replacement character.
    Value(char16_t unit);
    Value(std::string text) : data(std::move(text)) {}
    Value(std::string_view text) : data(std::string(text)) {}
    Value(const char* text) : data(std::string(text ? text : "")) {}
    Value(List list) : data(std::move(list)) {}
    Value(Map map) : data(std::move(map)) {}

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }

    // The value as its own kind; the kind's zero or empty value for any other kind.
    bool AsBool() const;
    int64_t AsInteger() const;
    double AsFloating() const;
    const std::string& AsString() const;
    const List* AsList() const { return std::get_if<List>(&data); }
    List* AsList() { return std::get_if<List>(&data); }
    const Map* AsMap() const { return std::get_if<Map>(&data); }
    Map* AsMap() { return std::get_if<Map>(&data); }

    /// How callers read a value: a string is itself, an integer its decimal digits, a double its shortest decimal
    /// form, a boolean "True" or "False", null empty, a list or map its JSON text.
    std::string Text() const;
    /// The text form read as a 32-bit integer, as the bridges read integer fields: "9" reads, "9.5", "" and values
    /// outside 32 bits do not.
    std::optional<int32_t> ToInt32() const;
    /// The text form read as a boolean, ignoring case: "True", "true" and "FALSE" read, "1" does not.
    std::optional<bool> ToBool() const;

    bool operator==(const Value& other) const = default;

private:
    friend class Serializer;

    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, List, Map> data;
};

inline size_t VantoJSONObject::Map::Size() const { return members.size(); }
inline bool VantoJSONObject::Map::Empty() const { return members.empty(); }
inline std::vector<VantoJSONObject::Map::Member>::const_iterator VantoJSONObject::Map::begin() const {
    return members.begin();
}
inline std::vector<VantoJSONObject::Map::Member>::const_iterator VantoJSONObject::Map::end() const {
    return members.end();
}

/// The reader. It looks one character ahead and reads words (numbers and the three keywords) up to the next
/// white space or structural character.
class VantoJSONObject::Parser {
public:
    enum class TOKEN {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE_ = 9,  // The keyword names collide with C's macros.
        FALSE_ = 10,
        NULL_ = 11,
    };

    static constexpr std::string_view WHITE_SPACE = " \t\n\r";
    static constexpr std::string_view WORD_BREAK = " \t\n\r{}[],:\"";
    /// Nesting beyond this reads as null. Native records nest three deep; this leaves room and keeps the stack safe.
    static constexpr int kMaxDepth = 256;
    /// Longer text reads as null: no answer of a native SDK or web service comes near it.
    static constexpr size_t kMaxTextBytes = size_t{1} << 20;

    /// One value from the start of `text`, which the caller has checked is not empty.
    static Value Parse(std::string_view text);

private:
    explicit Parser(std::string_view text) : text(text) {}

    bool AtEnd() const { return pos >= text.size(); }
    void EatWhitespace();
    std::string_view NextWord();
    TOKEN NextToken();
    Value ParseByToken(TOKEN token);
    Value ParseObject();
    Value ParseArray();
    std::string ParseString();
    Value ParseNumber();
    bool ReadHexUnit(char16_t& unit);

    std::string_view text;
    size_t pos = 0;
    int depth = 0;
    bool failed = false;  ///< Set by a broken \u escape or too deep a nesting: the whole read gives null.
};

/// The writer.
class VantoJSONObject::Serializer {
public:
    static std::string Serialize(const Value& value);

private:
    void Write(const Value& value);
    void WriteString(std::string_view text);
    void WriteDouble(double number);

    std::string out;
};
