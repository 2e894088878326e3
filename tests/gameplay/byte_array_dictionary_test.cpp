// The byte-array dictionary: its typed values, its exact bytes, and what it makes of bytes that are no dictionary.
#include "gameplay/byte_array_dictionary.h"

#include <gtest/gtest.h>

#include <cmath>

using gameplay::ByteArrayDictionary;
using Bytes = std::vector<uint8_t>;

namespace {

// The four bytes every written dictionary starts with. In the reading tests, four other bytes
// there give WrongMagic, while fewer than four give Format.
const Bytes kMagic{0xD1, 0x00, 0x17, 0x5A};

// Joins byte runs end to end, so an expected array can be written field by field: magic, entry
// count, then for each entry its key length, key, value length and value.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ByteArrayDictionary, WritesItsExactBytes) {
    EXPECT_EQ(ByteArrayDictionary().ToArray(), Cat({kMagic, {0, 0, 0, 0}}));
    ByteArrayDictionary one;
    one.SetInt("a", 1);
    // One entry: count 1, a key of one byte, a value of four bytes, then the int 1. The count, the
    // value length and the int each take four bytes, lowest first; the key length takes one here.
    EXPECT_EQ(one.ToArray(), Cat({kMagic, {1, 0, 0, 0}, {1, 'a'}, {4, 0, 0, 0}, {1, 0, 0, 0}}));
    // A key set again keeps its place and takes the new value.
    ByteArrayDictionary order;
    order.SetInt("A", 1);
    order.SetInt("B", 2);
    order.SetInt("A", 3);
    EXPECT_EQ(order.ToArray(),
              Cat({kMagic, {2, 0, 0, 0}, {1, 'A'}, {4, 0, 0, 0}, {3, 0, 0, 0}, {1, 'B'}, {4, 0, 0, 0}, {2, 0, 0, 0}}));
}

TEST(ByteArrayDictionary, LongKeysTakeTwoLengthBytes) {
    Bytes out;
    ByteArrayDictionary::Write7BitLength(out, 127);
    ByteArrayDictionary::Write7BitLength(out, 128);
    // Each length byte holds seven bits, lowest group first, and its top bit says that another
    // byte follows. 300 is 2 * 128 + 44, so 44 with the top bit set gives 0xAC, and then comes
    // 0x02.
    ByteArrayDictionary::Write7BitLength(out, 300);
    EXPECT_EQ(out, (Bytes{0x7F, 0x80, 0x01, 0xAC, 0x02}));
    ByteArrayDictionary d;
    // 200 is over 127, so this key's length needs two bytes and the round trip makes the reader
    // join them again.
    std::string key(200, 'k');
    d.SetString(key, "x");
    auto read = ByteArrayDictionary::FromArray(d.ToArray());
    ASSERT_TRUE(read.dictionary);
    EXPECT_EQ(read.dictionary->GetString(key, "none"), "x");
}

TEST(ByteArrayDictionary, TypedValuesRoundTripAndFallBackToTheDefault) {
    ByteArrayDictionary d;
    d.SetInt("int", -7);
    d.SetFloat("float", 2.5f);
    d.SetString("text", "Wendle \xC3\xA9t\xC3\xA9");
    d.SetArray("two", {1, 2});
    // A text value carries its own length inside the value. Here 3 matches the three bytes after
    // it, one of them not valid UTF-8; the next value claims 9 but has a single byte, so reading
    // it as text gives the default.
    d.SetArray("bad utf8", {3, 'a', 0xFF, 'b'});
    d.SetArray("short text", {9, 'a'});
    auto read = ByteArrayDictionary::FromArray(d.ToArray());
    ASSERT_TRUE(read.dictionary);
    const ByteArrayDictionary& r = *read.dictionary;
    EXPECT_EQ(r.GetInt("int", 0), -7);
    EXPECT_EQ(r.GetFloat("float", 0.0f), 2.5f);
    EXPECT_EQ(r.GetString("text", ""), "Wendle \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(r.GetInt("two", 99), 99);  // Two bytes are too few for an int.
    EXPECT_EQ(r.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(r.GetString("short text", "default"), "default");
    // The 0xFF byte comes back as the replacement character, EF BF BD in UTF-8. The literal is
    // split because a 'b' straight after \xBD would be read as another hex digit.
    EXPECT_EQ(r.GetString("bad utf8", ""),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(r.GetInt("text", 0), d.GetInt("text", 0));  // Bytes past a value are ignored, not refused.
    EXPECT_FALSE(r.HasKey("INT"));                        // Keys are compared exactly.
    ASSERT_NE(r.GetArray("two"), nullptr);
    EXPECT_EQ(*r.GetArray("two"), (Bytes{1, 2}));
}

// What the reader makes of bytes that are not a whole dictionary.
TEST(ByteArrayDictionary, RefusesWhatIsNoDictionary) {
    using Error = ByteArrayDictionary::ReadError;
    struct Case {
        const char* what;
        Bytes bytes;
        Error error;
    };
    // Each row breaks off or goes wrong one field later than a valid start. The 0x0F row spells a
    // key length of 4294967295, the value length of four 0xFF bytes is -1 as a signed int, and the
    // huge count is followed by one whole entry, so reading fails for want of a second.
    const Case cases[] = {
        {"nothing", {}, Error::Format},
        {"under four bytes", {0xD1, 0x00, 0x17}, Error::Format},
        {"another magic", {1, 2, 3, 4, 0, 0, 0, 0}, Error::WrongMagic},
        {"no count", kMagic, Error::Format},
        {"a count with no entry", Cat({kMagic, {1, 0, 0, 0}}), Error::Format},
        {"a key cut short", Cat({kMagic, {1, 0, 0, 0}, {5, 'a', 'b'}}), Error::Format},
        {"a key length past five bytes", Cat({kMagic, {1, 0, 0, 0}, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}}),
         Error::Format},
        {"a key of four gigabytes", Cat({kMagic, {1, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}), Error::Format},
        {"a value length cut short", Cat({kMagic, {1, 0, 0, 0}, {1, 'a'}, {4, 0}}), Error::Format},
        {"a negative value length", Cat({kMagic, {1, 0, 0, 0}, {1, 'a'}, {0xFF, 0xFF, 0xFF, 0xFF}}), Error::Format},
        {"a huge count", Cat({kMagic, {0xFF, 0xFF, 0xFF, 0x7F}, {1, 'a'}, {0, 0, 0, 0}}), Error::Format},
    };
    for (const Case& c : cases) {
        auto read = ByteArrayDictionary::FromArray(c.bytes);
        EXPECT_FALSE(read.dictionary) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

// Only the value's own bytes may run short; a length or a key that is cut short refuses the whole
// array, as the cases above show.
TEST(ByteArrayDictionary, AValueCutShortKeepsTheBytesThereAre) {
    // The value says a gigabyte; two bytes follow, and only they are kept.
    auto read = ByteArrayDictionary::FromArray(Cat({kMagic, {1, 0, 0, 0}, {1, 'v'}, {0, 0, 0, 0x40}, {7, 8}}));
    ASSERT_TRUE(read.dictionary);
    ASSERT_NE(read.dictionary->GetArray("v"), nullptr);
    EXPECT_EQ(*read.dictionary->GetArray("v"), (Bytes{7, 8}));
    // A later duplicate key replaces the earlier one.
    auto dup = ByteArrayDictionary::FromArray(
        Cat({kMagic, {2, 0, 0, 0}, {1, 'k'}, {1, 0, 0, 0}, {1}, {1, 'k'}, {1, 0, 0, 0}, {2}}));
    ASSERT_TRUE(dup.dictionary);
    // The header counted two entries, but the dictionary holds one per key.
    EXPECT_EQ(dup.dictionary->Count(), 1u);
    EXPECT_EQ(*dup.dictionary->GetArray("k"), Bytes{2});
}

}  // namespace
