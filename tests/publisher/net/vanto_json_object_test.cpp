/*
 * Pins down how JSON text becomes values and how values become text again, mostly through tables
 * of input and expected result. Reading is lenient: some malformed numbers become zero, some
 * broken parts become null, and the rest of the text may still be read. Writing is strict, giving
 * compact ASCII that the reader accepts. The two halves depend on each other, since the form in
 * which a number is written decides how it is read back. The later tests cover what callers rely
 * on: conversion of fields through their text, and maps that keep insertion order with one member
 * for each key.
 */
#include "publisher/net/vanto_json_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Json = VantoJSONObject;
using Value = VantoJSONObject::Value;
using List = VantoJSONObject::List;
using Map = VantoJSONObject::Map;
using Kind = VantoJSONObject::Value::Kind;

// gtest prints values through this.
void PrintTo(const Value& value, std::ostream* os) { *os << Json::Serialize(value); }

namespace {

// Reading stops after the first complete value, so "-7 8" gives -7 and the 8 is ignored. A key
// given twice keeps its first place and takes its last value: "a" ends as 3, ahead of "b".
TEST(JsonCodec, ReadsValuesOfEveryKind) {
    const struct {
        std::string text;
        Value expected;
    } cases[] = {
        {"", Value()},
        {" \t\r\n", Value()},
        {"null", Value()},
        {"42", Value(42)},
        {"-7 8", Value(-7)},
        {"\"hi\" \"there\"", Value("hi")},
        {"true false", Value(true)},
        {"false", Value(false)},
        {"[1, 2.5, \"s\", true, null]", Value(List{1, 2.5, "s", true, nullptr})},
        {"{\"a\":1,\"b\":{\"c\":[]},\"a\":3}", Value(Map{{"a", 3}, {"b", Map{{"c", List{}}}}})},
        {"{}", Value(Map{})},
        {"[]", Value(List{})},
        {"-9223372036854775808", Value(INT64_MIN)},
        {"9223372036854775807", Value(INT64_MAX)},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Json::Deserialize(text), expected) << text;
}

// A number without a dot is read as an integer, and one that does not parse whole gives 0, not
// null: "1e5" and "12abc" both do, as does 9223372036854775808, one past the largest int64. With a
// dot it is read as floating, so "1.5e2" is 150. An unknown word is null as a member's value but
// spoils a whole list, which is why {"a":nope} survives and [nope] does not.
TEST(JsonCodec, KeepsItsLenientReading) {
    // What the native side has always been able to send, and what it gets for it.
    const struct {
        std::string text;
        Value expected;
    } cases[] = {
        {"[1 2,,3,]", Value(List{1, 2, 3})},
        {"{\"a\":1 \"b\":2,,}", Value(Map{{"a", 1}, {"b", 2}})},
        {"1e5", Value(int64_t{0})},
        {"12abc", Value(int64_t{0})},
        {"-", Value(int64_t{0})},
        {"9223372036854775808", Value(int64_t{0})},
        {"1.2.3", Value(0.0)},
        {"1.5e2", Value(150.0)},
        {"-.5", Value(-0.5)},
        {"2.", Value(2.0)},
        {"1.0e999", Value(0.0)},
        {"{\"a\":nope}", Value(Map{{"a", nullptr}})},
        {"[nope]", Value()},
        {"{\"\":1}", Value()},
        {"{\"a\" 1}", Value()},
        // Whatever begins a member is taken as the opening quote of its key.
        {"{5k\":1}", Value(Map{{"k", 1}})},
        // A failed part reads as null in its parent, which reads on from where the part stopped.
        {"[{\"a\":1,\"\":2}3]", Value()},
        {"{\"a\":[1],\"b\":[x \"c\":2}", Value(Map{{"a", List{1}}, {"b", nullptr}, {"c", 2}})},
        {"{\"a\":[x],\"c\":2}", Value()},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Json::Deserialize(text), expected) << text;
}

TEST(JsonCodec, ReadsStringsAndTheirEscapes) {
    const struct {
        std::string text;
        Value expected;
    } cases[] = {
        {R"("a\"b\/c\\d")", Value("a\"b/c\\d")},
        {R"("\b\f\n\r\t")", Value("\b\f\n\r\t")},
        {R"("a\xb")", Value("ab")},
        {R"("\u00e9\u00E9")", Value("\xC3\xA9\xC3\xA9")},
        {R"("\u4e2d")", Value("\xE4\xB8\xAD")},
        {R"("\ud83d\ude00")", Value("\xF0\x9F\x98\x80")},
        {R"("\ud83dx")", Value("\xEF\xBF\xBDx")},
        {R"("\ude00")", Value("\xEF\xBF\xBD")},
        {R"("\u0000")", Value(std::string(1, '\0'))},
        {"\"raw \xE4\xB8\xAD\"", Value("raw \xE4\xB8\xAD")},
        {R"("unterminated)", Value("unterminated")},
        {R"("ends in \)", Value("ends in ")},
        // A broken \u escape spoils the whole read, wherever it is.
        {R"("\u12")", Value()},
        {R"("\u12g4")", Value()},
        {R"({"a":["b","\uzzzz"]})", Value()},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Json::Deserialize(text), expected) << text;
}

// A list or object cut short is dropped whole, with no partial result, although an unterminated
// string keeps what was read. Each case must also return, as a reader that fails to move past an
// unexpected character would never end.
TEST(JsonCodec, TruncatedAndMalformedTextEndsAsNullWithoutLooping) {
    const char* cases[] = {
        "{\"a\":1",
        "[1,2",
        "{\"a\":",
        "{\"a\"",
        "[",
        "{",
        "]",
        "}",
        ":",
        ",",
        // A colon inside an array used to be read as null for ever.
        "[1:2]",
        "[{\"\":1}]",
        "{\"a\":[1:2],\"b\":1}",
        "[[[:]]]",
    };
    for (const char* text : cases) EXPECT_EQ(Json::Deserialize(text), Value()) << text;
}

TEST(JsonCodec, NestingPastTheLimitReadsAsNull) {
    // Wraps a single 1 in `depth` levels: nested(2, "[", "]") gives "[[1]]". An empty `close`
    // leaves every level open.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "1";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    const int limit = Json::Parser::kMaxDepth;
    // The limit is inclusive: exactly kMaxDepth levels still read, and one more turns the whole
    // result null. Lists and objects are held to the same limit.
    EXPECT_FALSE(Json::Deserialize(nested(limit, "[", "]")).IsNull());
    EXPECT_FALSE(Json::Deserialize(nested(limit, "{\"k\":", "}")).IsNull());
    EXPECT_TRUE(Json::Deserialize(nested(limit + 1, "[", "]")).IsNull());
    EXPECT_TRUE(Json::Deserialize(nested(limit + 1, "{\"k\":", "}")).IsNull());
    // Deep enough to overflow the stack of a reader without a limit.
    EXPECT_TRUE(Json::Deserialize(nested(1'000'000, "[", "")).IsNull());
    // Leading spaces are skipped, so without a size limit this would read as 1. Null here can only
    // come from the length of the text.
    EXPECT_TRUE(Json::Deserialize(std::string(Json::Parser::kMaxTextBytes + 1, ' ') + "1").IsNull());
}

TEST(JsonCodec, WritesCompactPrintableAscii) {
    const struct {
        Value value;
        std::string expected;
    } cases[] = {
        {Value(), "null"},
        {Value(Map{{"s", "a/b\n\xC3\xA9"}}), R"({"s":"a/b\n\u00e9"})"},
        {Value(Map{{"z", false}, {"a", int32_t{3}}}), R"({"z":false,"a":3})"},
        {Value("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},
        {Value("\xE4\xB8\xAD\xE6\x96\x87"), R"("\u4e2d\u6587")"},
        {Value("\b\t\n\f\r\"\\\x01\x7f~"), R"("\b\t\n\f\r\"\\\u0001\u007f~")"},
        {Value("bad \xFF byte \xC0\xAF"), R"("bad \ufffd byte \ufffd\ufffd")"},
        {Value(List{1, "x", nullptr, true, List{}, Map{}}), R"([1,"x",null,true,[],{}])"},
        {Value('q'), R"("q")"},
        {Value(u'\u00e9'), R"("\u00e9")"},
        {Value(int8_t{-5}), "-5"},
        {Value(UINT64_MAX), "18446744073709551615"},
        {Value(0.5f), "0.5"},
        {Value(2.5), "2.5"},
        {Value(-0.0), "0"},
        {Value(150.0), "150"},
        {Value(1e300), "1.0e+300"},
        {Value(1.5e-7), "1.5e-07"},
        {Value(std::nan("")), "null"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Json::Serialize(value), expected);
}

TEST(JsonCodec, WrittenNumbersReadBackAsTheSameNumber) {
    // 9.2233720368547758e18 is 2^63, one more than an int64 holds. Written as bare digits it would
    // read back as 0, so it guards the border between the two written forms. 4e18 lies inside that
    // border.
    const double cases[] = {0.1, -2.75, 1e300, 1.5e-7, 123456789012345680000.0, 9.2233720368547758e18, 4e18};
    for (double d : cases) {
        Value back = Json::Deserialize(Json::Serialize(Value(d)));
        // A whole double may come back as an Integer, so the kind has to be asked before choosing
        // the accessor.
        double read = back.GetKind() == Kind::Integer ? static_cast<double>(back.AsInteger()) : back.AsFloating();
        EXPECT_EQ(read, d) << Json::Serialize(Value(d));
    }
}

// Conversions go through the text, so 9 and "9" give the same int. There is no rounding or
// wrapping: 9.5 and 2147483648, one past the int32 maximum, give nothing. Booleans are spelled
// True and False and matched in any case, but the number 1 is not a boolean.
TEST(JsonCodec, CallersReadFieldsThroughTheirTextForm) {
    const struct {
        Value value;
        std::string text;
        std::optional<int32_t> asInt;
        std::optional<bool> asBool;
    } cases[] = {
        {Value(9), "9", 9, std::nullopt},
        {Value("9"), "9", 9, std::nullopt},
        {Value(" -12 "), " -12 ", -12, std::nullopt},
        {Value(9.5), "9.5", std::nullopt, std::nullopt},
        {Value(int64_t{2147483648}), "2147483648", std::nullopt, std::nullopt},
        {Value("abc"), "abc", std::nullopt, std::nullopt},
        {Value(true), "True", std::nullopt, true},
        {Value(false), "False", std::nullopt, false},
        {Value("tRuE"), "tRuE", std::nullopt, true},
        {Value(1), "1", 1, std::nullopt},
        {Value(), "", std::nullopt, std::nullopt},
    };
    for (const auto& [value, text, asInt, asBool] : cases) {
        EXPECT_EQ(value.Text(), text);
        EXPECT_EQ(value.ToInt32(), asInt) << text;
        EXPECT_EQ(value.ToBool(), asBool) << text;
    }
}

TEST(JsonCodec, MapKeepsFirstPlaceAndLastValueAtAnySize) {
    // The same rules must hold for a small map and a larger one. The count cannot go below 3,
    // since the checks use k1 and k2.
    for (int count : {3, 40}) {
        Map map;
        for (int i = 0; i < count; ++i) map.Set("k" + std::to_string(i), i);
        map.Set("k1", "again");
        Map copy = map;
        // Changing the copy must leave the original's k2 alone, so the two maps may not share
        // their members.
        copy.Set("k2", "copied");
        ASSERT_EQ(map.Size(), static_cast<size_t>(count));
        EXPECT_EQ(map.Text("k1"), "again");
        EXPECT_EQ(map.Text("k2"), "2");
        EXPECT_EQ(copy.Text("k2"), "copied");
        EXPECT_EQ(std::next(map.begin())->first, "k1");
        EXPECT_FALSE(map.Has("missing"));
        EXPECT_EQ(map.Text("missing"), "");
    }
}

// Bytes that are not UTF-8 write as U+FFFD, so two keys that differ only in them would write as one key twice.
TEST(JsonCodec, KeysThatDifferOnlyInBrokenBytesAreOneMember) {
    // Keys are compared after each broken byte has become U+FFFD. "a\xFF" and "a\xFE" are then the
    // same key, while "a\xC0\xAF" has two replacements and stays separate, which gives two members
    // beyond the others. The value 3 replaces 1 but keeps its place ahead of 2.
    for (int others : {0, 20}) {
        Map map;
        std::string expected = "{";
        for (int i = 0; i < others; ++i) {
            map.Set("k" + std::to_string(i), i);
            expected += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        }
        map.Set("a\xFF", 1);
        map.Set("a\xC0\xAF", 2);
        map.Set("a\xFE", 3);
        EXPECT_EQ(map.Size(), static_cast<size_t>(others + 2)) << others;
        // Lookups normalise the key as well, so a raw broken byte and a real U+FFFD find the same
        // member.
        EXPECT_EQ(map.Text("a\xFF"), "3") << others;
        EXPECT_EQ(map.Text("a\xEF\xBF\xBD"), "3") << others;
        EXPECT_EQ(map.Text("a\xC0\xAF"), "2") << others;
        EXPECT_EQ(Json::Serialize(Value(map)), expected + R"("a\ufffd":3,"a\ufffd\ufffd":2})") << others;
    }
    // Read from text, the later value wins, as for any key given twice.
    std::string written = Json::Serialize(Json::Deserialize("{\"x\xFF\":1,\"x\xFE\":2,\"y\":3}"));
    EXPECT_EQ(written, R"({"x\ufffd":2,"y":3})");
    EXPECT_EQ(Json::Serialize(Json::Deserialize(written)), written);
}

}  // namespace
