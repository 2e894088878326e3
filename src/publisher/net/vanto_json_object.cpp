/*
 * Reads JSON text into a tree of values and writes such a tree back as compact ASCII JSON. The
 * parser looks at one token at a time and calls itself for nested lists and maps, sharing one
 * position, a depth count and a failed flag. It is lenient: a malformed container becomes null,
 * while the failed flag turns the whole result into null. Maps keep their members in order and add
 * a lookup index once they are large. The UTF-8 and number helpers serve both directions, so that
 * what the writer produces can be read again.
 */
#include "publisher/net/vanto_json_object.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/log.h"

namespace {

using Value = VantoJSONObject::Value;
using TOKEN = VantoJSONObject::Parser::TOKEN;

constexpr char32_t kReplacement = 0xFFFD;
// Whole doubles from here on are written with an exponent: in plain digits they would not fit a 64-bit integer.
constexpr double kWholeWithExponentFrom = 9.0e18;

// UTF-16 spells a code point above 0xFFFF as a high unit followed by a low one; neither range
// stands for a character alone.
bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The first byte tells the length and each later byte carries six bits. U+20AC takes three: 0xE0 |
// 2 is E2, then 82 and AC. Surrogates are not checked here, so callers must sort them out first.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Gathers a string's UTF-16 code units into UTF-8, pairing surrogates that stand next to each other. A surrogate
/// without its partner has no UTF-8 form and becomes the replacement character.
class Utf16Gatherer {
public:
    explicit Utf16Gatherer(std::string& out) : out(out) {}
    // Writes out a high surrogate still waiting for its partner, so the target string must outlive
    // the gatherer.
    ~Utf16Gatherer() { Flush(); }

    void Unit(char16_t unit) {
        if (high && IsLowSurrogate(unit)) {
            // Each half carries ten bits. For D83D and DE00, 0x3D << 10 is 0xF400, plus 0x200 and
            // 0x10000 gives U+1F600.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
            high = 0;
            return;
        }
        // This unit does not complete a pair, so a high surrogate still waiting has lost its
        // chance and is written first, which keeps the order.
        Flush();
        if (IsHighSurrogate(unit))
            high = unit;
        else
            AppendUtf8(out, IsLowSurrogate(unit) ? kReplacement : unit);
    }
    // Takes a byte that is already UTF-8 or ASCII as it stands. Since it also parts surrogates, a
    // high unit before it becomes a replacement character.
    void Byte(char c) {
        Flush();
        out += c;
    }
    void Flush() {
        if (high) AppendUtf8(out, kReplacement);
        high = 0;
    }

private:
    std::string& out;
    char16_t high = 0;
};

/// The next code point of UTF-8 text at `pos`, moving past it; a byte that does not begin a well-formed sequence
/// gives the replacement character and moves one byte.
char32_t NextCodePoint(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // A continuation byte, 0x80 to 0xBF, cannot begin a sequence and gets length 0, which fails
    // the check below.
    size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    char32_t cp = length == 4 ? b0 & 0x07 : length == 3 ? b0 & 0x0F : b0 & 0x1F;
    // The length test comes before the loop reads ahead, so a sequence cut off by the end of the
    // text is never read past it.
    bool ok = length != 0 && b0 <= 0xF4 && pos + length <= s.size();
    for (size_t i = 1; ok && i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF, for example, decodes to 0x2F, below the 0x80 that two bytes must reach, so it is
    // refused. Moving on by one byte lets reading pick up again at the next good character.
    if (!ok || cp < kSmallest[length] || cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

/// Whether every byte of `s` belongs to a well-formed UTF-8 sequence. A real U+FFFD takes three bytes; a byte that
/// is not UTF-8 reads as one in a single byte.
bool IsWellFormedUtf8(std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
        size_t from = pos;
        if (NextCodePoint(s, pos) == kReplacement && pos - from == 1) return false;
    }
    return true;
}

/// `s` with every byte that is not UTF-8 replaced by U+FFFD, as the writer writes it.
std::string MendedUtf8(std::string_view s) {
    // Each bad byte grows to three, so "a", FF, "b" becomes five bytes. The extra room saves a
    // reallocation when there are only a few.
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t pos = 0; pos < s.size();) AppendUtf8(out, NextCodePoint(s, pos));
    return out;
}

std::string_view TrimAsciiSpace(std::string_view s) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

bool ReadsAsWholeNumber(std::string_view word, int64_t& out) {
    // The whole word must be used: "12" is read, "12a" and an empty word are not. A number outside
    // 64 bits is refused as well, so `out` counts only when the answer is true.
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc() && end == word.data() + word.size();
}

/// Invariant-culture decimal: an optional sign, digits with one decimal point, an optional exponent.
bool ReadsAsDecimal(std::string_view word, double& out) {
    size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (; i < word.size() && (std::isdigit(static_cast<unsigned char>(word[i])) || word[i] == '.'); ++i)
        word[i] == '.' ? ++points : ++digits;
    // ".5" and "5." pass, "." and "1.2.3" do not. Checking the form by hand also keeps out words
    // such as "inf" and "nan", which from_chars would accept.
    if (digits == 0 || points > 1) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        size_t exponentStart = i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
        if (i == exponentStart) return false;
    }
    if (i != word.size()) return false;
    // from_chars takes no plus sign; the text is otherwise already known to be well formed.
    std::string_view body = word.substr(word[0] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), out);
    // An exponent too large for a double, as in "1.0e999", is reported as an error here and
    // refused.
    return error == std::errc() && end == body.data() + body.size() && std::isfinite(out);
}

std::string ShortestDecimal(double number) {
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // 0.1 stays "0.1". It picks plain or exponent form, whichever is shorter.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

VantoJSONObject::Value VantoJSONObject::Deserialize(std::string_view text) {
    if (text.empty()) return {};
    return Parser::Parse(text);
}

std::string VantoJSONObject::Serialize(const Value& value) { return Serializer::Serialize(value); }

VantoJSONObject::Map::Map() = default;
VantoJSONObject::Map::Map(std::initializer_list<Member> list) {
    for (const Member& m : list) Set(m.first, m.second);
}
// The index is built afresh from the copied members, never copied along with them.
VantoJSONObject::Map::Map(const Map& other) : members(other.members) { RebuildIndex(); }
VantoJSONObject::Map::Map(Map&& other) noexcept = default;
VantoJSONObject::Map& VantoJSONObject::Map::operator=(const Map& other) {
    if (this != &other) {
        members = other.members;
        RebuildIndex();
    }
    return *this;
}
VantoJSONObject::Map& VantoJSONObject::Map::operator=(Map&& other) noexcept = default;
VantoJSONObject::Map::~Map() = default;

void VantoJSONObject::Map::RebuildIndex() {
    index.clear();
    // A small map keeps its index empty, and Find takes an empty index as the sign to scan the
    // members. Both sides must keep to this rule.
    if (members.size() < kIndexFrom) return;
    for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
}

void VantoJSONObject::Map::Set(std::string key, Value value) {
    // Keys that differ only in bytes that are not UTF-8 would be written as the same key twice.
    if (!IsWellFormedUtf8(key)) key = MendedUtf8(key);
    // A key already present gets the new value in its old place, so a repeated key keeps its first
    // position and its last value.
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    members.emplace_back(std::move(key), std::move(value));
    // At the threshold every member so far goes into the index; beyond it only the new one is
    // added. The member must be appended first, as its position is size minus one.
    if (members.size() == kIndexFrom)
        RebuildIndex();
    else if (members.size() > kIndexFrom)
        index.emplace(members.back().first, members.size() - 1);
}

const VantoJSONObject::Value* VantoJSONObject::Map::Find(std::string_view key) const {
    // Set stores keys mended, so the key asked for is mended in the same way. The mended key is
    // well formed, so this calls itself once at most.
    if (!IsWellFormedUtf8(key)) return Find(MendedUtf8(key));
    if (!index.empty()) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &members[it->second].second;
    }
    for (const Member& m : members)
        if (m.first == key) return &m.second;
    return nullptr;
}

VantoJSONObject::Value* VantoJSONObject::Map::Find(std::string_view key) {
    // Casting const away is allowed here because this overload runs on a map that is not const
    // itself.
    return const_cast<Value*>(static_cast<const Map&>(*this).Find(key));
}

std::string VantoJSONObject::Map::Text(std::string_view key) const {
    // A missing key and a null value both give empty text; use Find to tell them apart.
    const Value* v = Find(key);
    return v ? v->Text() : std::string();
}

// Order counts: two maps with the same members in a different order are not equal.
bool VantoJSONObject::Map::operator==(const Map& other) const { return members == other.members; }

VantoJSONObject::Value::Value(char16_t unit) : data(std::string()) {
    // The gatherer is a temporary, and its destructor at the end of this statement writes the
    // replacement character for a lone high surrogate.
    Utf16Gatherer(std::get<std::string>(data)).Unit(unit);
}

VantoJSONObject::Value::Kind VantoJSONObject::Value::GetKind() const {
    // The numbers are the positions of the types in the variant. Reordering it means changing this
    // switch and those in Text and Write. Signed and unsigned whole numbers are both Integer to
    // callers.
    switch (data.index()) {
        case 0: return Kind::Null;
        case 1: return Kind::Boolean;
        case 2:
        case 3: return Kind::Integer;
        case 4: return Kind::Floating;
        case 5: return Kind::String;
        case 6: return Kind::List;
        default: return Kind::Map;
    }
}

bool VantoJSONObject::Value::AsBool() const {
    // Nothing is converted: the string "true" gives false here, while ToBool reads it as true.
    const bool* b = std::get_if<bool>(&data);
    return b && *b;
}

int64_t VantoJSONObject::Value::AsInteger() const {
    if (const int64_t* i = std::get_if<int64_t>(&data)) return *i;
    // Only numbers past the signed range are kept unsigned; they do not fit the answer.
    if (std::holds_alternative<uint64_t>(data)) return INT64_MAX;
    return 0;
}

double VantoJSONObject::Value::AsFloating() const {
    // Only a stored double counts; a stored integer 5 gives 0.0.
    const double* d = std::get_if<double>(&data);
    return d ? *d : 0.0;
}

const std::string& VantoJSONObject::Value::AsString() const {
    // The answer is a reference, so the empty string must outlive the call.
    static const std::string kEmpty;
    const std::string* s = std::get_if<std::string>(&data);
    return s ? *s : kEmpty;
}

std::string VantoJSONObject::Value::Text() const {
    switch (data.index()) {
        case 0: return {};
        // The capitals differ from JSON's true and false, which is why Write spells booleans
        // itself.
        case 1: return std::get<bool>(data) ? "True" : "False";
        case 2: return std::to_string(std::get<int64_t>(data));
        case 3: return std::to_string(std::get<uint64_t>(data));
        case 4: return ShortestDecimal(std::get<double>(data));
        case 5: return std::get<std::string>(data);
        default: return Serialize(*this);
    }
}

std::optional<int32_t> VantoJSONObject::Value::ToInt32() const {
    // Going through the text lets numbers and numeric strings share one path: the string " 42 "
    // and the double 3.0 give 42 and 3, while "3.5", a boolean and null give nothing.
    std::string text = Text();
    std::string_view s = TrimAsciiSpace(text);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int64_t wide = 0;
    if (s.empty() || s[0] == '+' || !ReadsAsWholeNumber(s, wide)) return std::nullopt;
    // Read in 64 bits first, so that 2147483648 is seen as too large and refused, not wrapped.
    if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(wide);
}

std::optional<bool> VantoJSONObject::Value::ToBool() const {
    std::string text = Text();
    std::string_view s = TrimAsciiSpace(text);
    auto is = [s](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

VantoJSONObject::Value VantoJSONObject::Parser::Parse(std::string_view text) {
    // Checked before any parsing, so an oversized text costs no more than a log line.
    if (text.size() > kMaxTextBytes) {
        engine::Log::Warning("VantoJSONObject -> Parse: {} bytes is more than the {} it reads; read as null",
                             text.size(), kMaxTextBytes);
        return {};
    }
    Parser parser(text);
    // One value is read and whatever follows it is ignored: "1 x" gives 1.
    Value value = parser.ParseByToken(parser.NextToken());
    // The failed flag discards everything read so far, even if the fault lay deep inside.
    return parser.failed ? Value() : value;
}

void VantoJSONObject::Parser::EatWhitespace() {
    while (!AtEnd() && WHITE_SPACE.find(text[pos]) != std::string_view::npos) ++pos;
}

std::string_view VantoJSONObject::Parser::NextWord() {
    size_t start = pos;
    while (!AtEnd() && WORD_BREAK.find(text[pos]) == std::string_view::npos) ++pos;
    return text.substr(start, pos - start);
}

VantoJSONObject::Parser::TOKEN VantoJSONObject::Parser::NextToken() {
    EatWhitespace();
    if (AtEnd()) return TOKEN::NONE;
    // Opening signs stay for the reader of that value; closing signs and commas are taken here.
    switch (text[pos]) {
        case '{': return TOKEN::CURLY_OPEN;
        case '}': ++pos; return TOKEN::CURLY_CLOSE;
        case '[': return TOKEN::SQUARED_OPEN;
        case ']': ++pos; return TOKEN::SQUARED_CLOSE;
        case ',': ++pos; return TOKEN::COMMA;
        case ':': return TOKEN::COLON;
        case '"': return TOKEN::STRING;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return TOKEN::NUMBER;
        default: break;
    }
    // An unknown word is taken and reported as NONE, the same as the end of the text, so a
    // container around it gives up and becomes null.
    std::string_view word = NextWord();
    if (word == "true") return TOKEN::TRUE_;
    if (word == "false") return TOKEN::FALSE_;
    if (word == "null") return TOKEN::NULL_;
    return TOKEN::NONE;
}

VantoJSONObject::Value VantoJSONObject::Parser::ParseByToken(TOKEN token) {
    switch (token) {
        case TOKEN::STRING: return Value(ParseString());
        case TOKEN::NUMBER: return ParseNumber();
        case TOKEN::CURLY_OPEN: return ParseObject();
        case TOKEN::SQUARED_OPEN: return ParseArray();
        case TOKEN::TRUE_: return Value(true);
        case TOKEN::FALSE_: return Value(false);
        default: return {};
    }
}

VantoJSONObject::Value VantoJSONObject::Parser::ParseObject() {
    // Each level is a nested call, so the limit keeps deeply nested text from using up the stack.
    // Passing it fails the whole parse, so the depth need not be counted back.
    if (++depth > kMaxDepth) {
        failed = true;
        return {};
    }
    ++pos;
    Map map;
    for (;;) {
        TOKEN token = NextToken();
        if (token == TOKEN::NONE) break;
        // Commas are merely skipped, so doubled, trailing or missing ones do no harm:
        // {"a":1,,"b":2,} has two members.
        if (token == TOKEN::COMMA) continue;
        if (token == TOKEN::CURLY_CLOSE) {
            --depth;
            return Value(std::move(map));
        }
        // Whatever begins a member is taken as its key's opening quote.
        std::string key = ParseString();
        if (failed || key.empty() || NextToken() != TOKEN::COLON) break;
        // NextToken leaves the colon in place, so it is stepped over here before the value is
        // read.
        ++pos;
        Value value = ParseByToken(NextToken());
        if (failed) break;
        map.Set(std::move(key), std::move(value));
    }
    --depth;
    return {};
}

VantoJSONObject::Value VantoJSONObject::Parser::ParseArray() {
    if (++depth > kMaxDepth) {
        failed = true;
        return {};
    }
    ++pos;
    List list;
    for (;;) {
        TOKEN token = NextToken();
        // A colon is never taken as a token, so reading on would append nulls for ever.
        if (token == TOKEN::NONE || token == TOKEN::COLON) break;
        // As in objects, extra commas add nothing: [1,,2] has two elements.
        if (token == TOKEN::COMMA) continue;
        if (token == TOKEN::SQUARED_CLOSE) {
            --depth;
            return Value(std::move(list));
        }
        // A malformed nested container arrives here as null and is appended like any other null.
        Value value = ParseByToken(token);
        if (failed) break;
        list.push_back(std::move(value));
    }
    --depth;
    return {};
}

bool VantoJSONObject::Parser::ReadHexUnit(char16_t& unit) {
    // The position never passes the text's end here, so the subtraction cannot wrap below zero.
    if (text.size() - pos < 4) return false;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        char c = text[pos + i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        // The digits build up from the left: "00e9" gives 14, then 14 * 16 + 9 = 233.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // The position moves only once all four digits are good.
    pos += 4;
    unit = static_cast<char16_t>(value);
    return true;
}

std::string VantoJSONObject::Parser::ParseString() {
    std::string s;
    Utf16Gatherer gather(s);
    // Steps over the opening quote, on which the caller has left the position.
    ++pos;
    while (!AtEnd()) {
        char c = text[pos++];
        // The closing quote ends the string, but so does the end of the text: an unterminated
        // string keeps what was read.
        if (c == '"') break;
        if (c != '\\') {
            // Bytes are not checked as UTF-8 here. Set mends keys, and the writer replaces bad
            // bytes in values.
            gather.Byte(c);
            continue;
        }
        if (AtEnd()) break;
        switch (char e = text[pos++]) {
            case '"':
            case '/':
            case '\\': gather.Byte(e); break;
            case 'b': gather.Byte('\b'); break;
            case 'f': gather.Byte('\f'); break;
            case 'n': gather.Byte('\n'); break;
            case 'r': gather.Byte('\r'); break;
            case 't': gather.Byte('\t'); break;
            case 'u': {
                char16_t unit = 0;
                if (!ReadHexUnit(unit)) {
                    failed = true;
                    return {};
                }
                gather.Unit(unit);
                break;
            }
            default: break;  // An unknown escape drops both characters.
        }
    }
    // This cannot be left to the destructor, which runs only after the returned string has been
    // made.
    gather.Flush();
    return s;
}

VantoJSONObject::Value VantoJSONObject::Parser::ParseNumber() {
    std::string_view word = NextWord();
    // The point alone decides the kind: "2.0" is floating, "2" an integer. A word that cannot be
    // read gives 0 and does not fail the parse; without a point, "1e5" is such a word.
    if (word.find('.') != std::string_view::npos) {
        double d = 0.0;
        return Value(ReadsAsDecimal(word, d) ? d : 0.0);
    }
    int64_t i = 0;
    return Value(ReadsAsWholeNumber(word, i) ? i : int64_t{0});
}

std::string VantoJSONObject::Serializer::Serialize(const Value& value) {
    Serializer writer;
    writer.Write(value);
    // A member is not moved on return by itself; std::move saves copying the whole text.
    return std::move(writer.out);
}

void VantoJSONObject::Serializer::Write(const Value& value) {
    const auto& data = value.data;
    switch (data.index()) {
        case 0: out += "null"; break;
        case 1: out += std::get<bool>(data) ? "true" : "false"; break;
        case 2:
        case 3: out += value.Text(); break;
        case 4: WriteDouble(std::get<double>(data)); break;
        case 5: WriteString(std::get<std::string>(data)); break;
        case 6: {
            out += '[';
            bool first = true;
            for (const Value& element : std::get<List>(data)) {
                if (!first) out += ',';
                first = false;
                Write(element);
            }
            out += ']';
            break;
        }
        default: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : std::get<Map>(data)) {
                if (!first) out += ',';
                first = false;
                WriteString(key);
                out += ':';
                Write(member);
            }
            out += '}';
            break;
        }
    }
}

void VantoJSONObject::Serializer::WriteString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto escapeUnit = [this](char32_t unit) {
        // Four hex digits, highest first: the shifts 12, 8, 4 and 0 write 0xE9 as 00e9.
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
    };
    out += '"';
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = NextCodePoint(text, pos);
        switch (cp) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (cp >= 32 && cp <= 126) {
                    out += static_cast<char>(cp);
                } else if (cp >= 0x10000) {
                    // Beyond 0xFFFF the character needs two escapes. For U+1F600 the remainder is
                    // 0xF600: its upper bits, 0x3D, give d83d and its lower ten, 0x200, give de00.
                    escapeUnit(0xD800 + ((cp - 0x10000) >> 10));
                    escapeUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    escapeUnit(cp);
                }
        }
    }
    out += '"';
}

void VantoJSONObject::Serializer::WriteDouble(double number) {
    // JSON has no word for these; a reader would drop the whole value around them.
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // Covers negative zero too, which would otherwise be written as -0.
    if (number == 0.0) {
        out += '0';
        return;
    }
    std::string text = ShortestDecimal(number);
    // A smaller whole double keeps its plain digits, so 3.0 is written as 3 and reads back as an
    // integer.
    bool whole = text.find_first_of(".e") == std::string::npos;
    // A whole number too big for 64 bits, or an exponent without a point, would read back as the integer 0.
    if (whole && std::fabs(number) >= kWholeWithExponentFrom) {
        char buffer[64];
        // 12345678901234567168, for instance, has 20 plain digits and becomes
        // 1.2345678901234567e+19.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
        text.assign(buffer, error == std::errc() ? end : buffer);
    }
    size_t exponent = text.find('e');
    // 1e+22 becomes 1.0e+22, so ParseNumber sees the point and takes its decimal path.
    if (exponent != std::string::npos && text.find('.') == std::string::npos) text.insert(exponent, ".0");
    out += text;
}
