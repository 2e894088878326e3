/*
 * Pins down array helpers that differ mainly in how they treat bad input. Some return an edited
 * copy, others change the list they are given and report whether they did. The byte conversions
 * copy a plain record to and from a buffer, and refuse one that is too short instead of copying
 * part of it.
 */
#include <gtest/gtest.h>

#include <map>

#include "foundation/utils_arrays.h"

using Ints = std::vector<int>;

TEST(UtilsArrays, EditsCopiesAndHoldsIndicesToTheArray) {
    const Ints abc{1, 2, 3};
    EXPECT_EQ(Utils::Append(abc, 4), (Ints{1, 2, 3, 4}));
    EXPECT_EQ(Utils::Append(Ints{}, 4), (Ints{4}));
    // The value comes before the index. Insertion clamps the index, so -5 becomes 0 and 99 becomes
    // 3, the end.
    EXPECT_EQ(Utils::InsertAt(abc, 9, -5), (Ints{9, 1, 2, 3}));
    EXPECT_EQ(Utils::InsertAt(abc, 9, 99), (Ints{1, 2, 3, 9}));
    EXPECT_EQ(Utils::InsertAt(abc, 9, 1), (Ints{1, 9, 2, 3}));
    EXPECT_EQ(Utils::RemoveAt(abc, 1), (Ints{1, 3}));
    EXPECT_EQ(Utils::RemoveAt(abc, 3), abc) << "an index outside removes nothing";
    EXPECT_EQ(Utils::RemoveAt(abc, -1), abc);
    EXPECT_EQ(Utils::Resize(abc, 2), (Ints{1, 2}));
    EXPECT_EQ(Utils::Resize(abc, 4), (Ints{1, 2, 3, 0}));
    // A negative size counts as zero; growing fills with value-initialised elements.
    EXPECT_EQ(Utils::Resize(abc, -1), Ints{});
    EXPECT_EQ(Utils::IndexOf(abc, 3), 2);
    EXPECT_EQ(Utils::IndexOf(abc, 7), -1);
}

TEST(UtilsArrays, AddUniqueLooksEverywhereAndAddNewOnlyAtTheEnd) {
    Ints list{1, 2};
    EXPECT_FALSE(Utils::AddUnique(list, 1));
    // The last element is 2, so 1 is added although the list already starts with it. Now 1 is
    // last, and the second call refuses.
    EXPECT_TRUE(Utils::AddNew(list, 1));
    EXPECT_FALSE(Utils::AddNew(list, 1));
    EXPECT_EQ(list, (Ints{1, 2, 1}));
    std::map<std::string, Ints> map;
    // The helper returns a reference into the map, so the push lands in the stored list and not in
    // a copy.
    Utils::GetOrCreateNewValueForKey(map, std::string("a")).push_back(5);
    EXPECT_EQ(map["a"], Ints{5});
    EXPECT_EQ(Utils::CountTruths(true, false, true), 2);
    EXPECT_EQ(Utils::CountIf({false, false}), 0);
}

TEST(UtilsArrays, RecordsBecomeBytesOnlyWhereTheyFit) {
    struct Record {
        int32_t a;
        float b;
    };
    const Record r{0x01020304, 1.5f};
    std::vector<uint8_t> bytes = Utils::ToByteArray(r);
    // Two four-byte fields without padding. This is an ASSERT because the next line reads
    // bytes[0].
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 0x04) << "little-endian";
    Record back = Utils::FromByteArray<Record>(bytes);
    EXPECT_EQ(back.a, r.a);
    EXPECT_EQ(back.b, r.b);

    // Seven bytes are one too few. The 0xAA fill would reveal a partial write here, and a partial
    // read in the conversion back below.
    std::vector<uint8_t> shortBuffer(7, 0xAA);
    EXPECT_FALSE(Utils::ToByteArray(r, std::span<uint8_t>(shortBuffer)));
    EXPECT_EQ(shortBuffer, std::vector<uint8_t>(7, 0xAA)) << "nothing written";
    Record none = Utils::FromByteArray<Record>(std::span<const uint8_t>(shortBuffer));
    EXPECT_EQ(none.a, 0);
    EXPECT_EQ(Utils::FromByteArray<Record>({}).b, 0.0f);
}
