#include <gtest/gtest.h>

#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"
#include "ui/text/font_test_support.h"
#include "ui/text/pcf_font.h"

namespace {

constexpr int kWide = 0x4E00;
const std::vector<std::string> kBlock = {"######..", "######..", "######..", "######.."};

/// Letters a to e advance 8 pixels, 'w' 16 like a Chinese glyph; the layout waits for their meshes as in the game.
class FontRendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<font_test::Art> art;
        for (char c = 'a'; c <= 'e'; ++c) art.push_back({c, kBlock, 8});
        art.push_back({kWide, kBlock, 16});
        art.push_back({'x', kBlock, 8});
        font.ReadFile(font_test::MakeBdf(art));
        FontRenderer::SetFontForTests(&font);
    }
    void TearDown() override { FontRenderer::SetFontForTests(nullptr); }

    /// Lays `r` out and lets the font build what it asked for, as frames would.
    void Settle(FontRenderer& r) {
        for (int frame = 0; frame < 3; ++frame) {
            r.UpdateText();
            font.Update();
        }
        r.UpdateText();
    }

    std::vector<float> Xs(const FontRenderer& r) {
        std::vector<float> out;
        for (const auto& g : r.ShownGlyphs()) out.push_back(g.position.x);
        return out;
    }
    std::vector<float> Ys(const FontRenderer& r) {
        std::vector<float> out;
        for (const auto& g : r.ShownGlyphs()) out.push_back(g.position.y);
        return out;
    }

    PCFFont font;
};

}  // namespace

TEST_F(FontRendererTest, WrapsWordsIntoLinesAroundTheOrigin) {
    const struct {
        const char* text;
        float maxWidth;
        int maxLines;
        std::vector<float> xs, ys;
        float height;
    } cases[] = {
        // Two words of 16 with a limit of 20: a line each, centred.
        {"ab cd", 20, 0, {-8, 0, -8, 0}, {0, 0, -10, -10}, 20},
        {"ab cd", 20, 1, {-18, -10, 2, 10}, {0, 0, 0, 0}, 10},
        // A word longer than the limit stays alone on its line; the next starts a new one.
        {"abcd e", 20, 0, {-16, -8, 0, 8, -4}, {0, 0, 0, 0, -10}, 20},
        // Two line feeds leave an empty line between.
        {"a\n\nb", 0, 0, {-4, -4}, {0, -20}, 30},
        // Scale tags: the middle letter is twice as wide; a tag without its end reads the rest as its value.
        {"a<scale=2>b</scale>c", 0, 0, {-16, -8, 8}, {0, 0, 0}, 10},
        {"a</scale>b", 0, 0, {-8, 0}, {0, 0}, 10},
        {"a<scale=huge>b", 0, 0, {-8, 0}, {0, 0}, 10},
        {"a<scale=2", 0, 0, {-4}, {0}, 10},
        // Four equal words that wrap three and one are rebalanced two and two.
        {"ab ab ab ab", 60, 0, {-18, -10, 2, 10, -18, -10, 2, 10}, {0, 0, 0, 0, -10, -10, -10, -10}, 20},
        // Three words whose last is long enough keep the greedy split.
        {"a b abcd", 30, 0, {-10, 2, -16, -8, 0, 8}, {0, 0, -10, -10, -10, -10}, 20},
    };
    for (const auto& c : cases) {
        FontRenderer r;
        r.maxWidth = c.maxWidth;
        r.maxLines = c.maxLines;
        r.SetActualText(c.text);
        Settle(r);
        EXPECT_EQ(Xs(r), c.xs) << c.text << " in " << c.maxWidth;
        EXPECT_EQ(Ys(r), c.ys) << c.text << " in " << c.maxWidth;
        EXPECT_EQ(-r.ShownBounds().y, c.height) << c.text;
    }
}

TEST_F(FontRendererTest, FullWidthGlyphsAreSmallerWithTallerLines) {
    FontRenderer r;
    r.alignment = {0, 0.5f, 0.5f};
    r.SetActualText("a\u4E00a");
    Settle(r);
    ASSERT_EQ(r.ShownGlyphs().size(), 3u);
    EXPECT_FLOAT_EQ(r.ShownGlyphs()[1].scale, 0.8f);
    EXPECT_FLOAT_EQ(r.ShownGlyphs()[2].position.x, 8 + 0.8f * 16);
    EXPECT_FLOAT_EQ(r.ShownLineHeight(), 15);
    // Control and format characters make no glyph; characters the font lacks take no room.
    r.SetActualText("a\u200Bq\u00ADa");
    Settle(r);
    EXPECT_EQ(Xs(r), (std::vector<float>{0, 8, 8}));
}

TEST_F(FontRendererTest, KeepsTheOldTextUntilEveryNewMeshIsBuilt) {
    FontRenderer r;
    r.SetActualText("ab");
    Settle(r);
    ASSERT_EQ(r.ShownGlyphs().size(), 2u);
    r.SetActualText("cde");
    r.UpdateText();
    EXPECT_EQ(r.ShownGlyphs().size(), 2u) << "the old text stays up";
    EXPECT_TRUE(r.HasPendingLayout());
    EXPECT_TRUE(font.hasUnprocessedMeshes());
    // The font builds meshes to a time budget, so on a busy machine they may take more than one frame.
    font.Update();
    while (font.hasUnprocessedMeshes()) {
        r.UpdateText();
        ASSERT_EQ(r.ShownGlyphs().size(), 2u) << "the old text stays up while any new mesh is missing";
        font.Update();
    }
    r.UpdateText();
    EXPECT_EQ(r.ShownGlyphs().size(), 3u) << "and switches in one frame";
    EXPECT_FALSE(r.HasPendingLayout());
}

TEST_F(FontRendererTest, AValueChangedWhileMeshesArePendingIsShown) {
    FontRenderer r;
    r.SetActualText("a{0}");
    r.numberToInsert = 1;
    r.UpdateText();  // Waits for the meshes of "a1"; the font has no digits, so only 'a' is drawn.
    r.numberToInsert = 22;
    r.SetActualText("x{0}");
    r.UpdateText();
    Settle(r);
    ASSERT_EQ(r.ShownGlyphs().size(), 3u);
    EXPECT_EQ(r.ShownGlyphs()[0].codepoint, 'x');
    EXPECT_EQ(r.ShownGlyphs()[1].codepoint, '2');
}

TEST_F(FontRendererTest, NothingBeforeTheFontIsRead) {
    PCFFont unread;
    FontRenderer::SetFontForTests(&unread);
    FontRenderer r;
    r.SetActualText("ab");
    r.UpdateText();
    EXPECT_TRUE(r.ShownGlyphs().empty());
    EXPECT_FALSE(r.HasPendingLayout());
    EXPECT_EQ(r.EstimateAnimateTime(), 0.0f);
}

namespace {

/// What the badge menu puts into its text: a distance, formatted by the caller.
struct Distance {
    int metres = 0;
};

std::optional<std::string> WriteDistance(const Distance& d, std::string_view formatting) {
    if (formatting == "bad") return std::nullopt;
    return std::string(static_cast<size_t>(d.metres), 'x');
}

/// Two keys, "Top" reading "ab" and "Bottom" reading "cd{0}", in every language.
class MultiKeyTest : public FontRendererTest {
protected:
    void SetUp() override {
        FontRendererTest::SetUp();
        Translations::SetLanguageSetting([] { return 0; }, [](int) {});
        table = engine::MakeAsset<Translations>();
        table->translationKeys = {"Top", "Bottom"};
        for (int i = 0; i < static_cast<int>(Translations::SupportedLanguage::Count); ++i)
            table->languages.push_back({false, std::string(Translations::LanguageName(i)), "", "", {"ab", "cd{0}"}});
        Translations::SetInstance(table.get());
    }
    void TearDown() override {
        Translations::SetInstance(nullptr);
        Translations::SetLanguageSetting(nullptr, nullptr);
        FontRendererTest::TearDown();
    }
    std::string Shown(const FontRenderer& r) {
        std::string out;
        for (const auto& g : r.ShownGlyphs()) out += static_cast<char>(g.codepoint);
        return out;
    }

    std::unique_ptr<Translations> table;
};

}  // namespace

TEST_F(MultiKeyTest, KeysFollowOneAnotherLineByLineWithTheObjectInside) {
    FontRendererExtended r;
    r.SetMultiKeys({TranslationReference("Top", false), TranslationReference("Bottom", false)});
    Distance d{2};
    r.SetObjectToInsert<Distance>(&d, WriteDistance);
    Settle(r);
    EXPECT_EQ(Shown(r), "abcdxx");
    EXPECT_EQ(Ys(r), (std::vector<float>{0, 0, -10, -10, -10, -10})) << "the first key's text above the second's";

    // A provider that declines leaves the text as it is written.
    table->languages[0].strings[1] = "cd{0:bad}";
    r.SetDirty = true;
    Settle(r);
    EXPECT_EQ(Shown(r), "abcd{0:bad}");
}

TEST_F(MultiKeyTest, TheObjectIsComparedByIdentity) {
    FontRendererExtended r;
    r.translationKey = TranslationReference("Bottom", false);
    Distance first{1}, equal{1};
    r.SetObjectToInsert<Distance>(&first, WriteDistance);
    Settle(r);
    EXPECT_EQ(Shown(r), "cdx");
    first.metres = 3;
    Settle(r);
    EXPECT_EQ(Shown(r), "cdx") << "a change inside the same object waits for SetDirty";
    r.SetDirty = true;
    Settle(r);
    EXPECT_EQ(Shown(r), "cdxxx");
    equal.metres = 3;
    r.objectToInsert = &equal;
    Settle(r);
    EXPECT_EQ(r.renderedObject(), &equal) << "an equal object is another object";

    r.objectToInsert = nullptr;
    Settle(r);
    EXPECT_TRUE(r.ShownGlyphs().empty()) << "without an object nothing shows, even for a plain key";
}

TEST_F(MultiKeyTest, TheLastTextWinsWhenItChangesWhileMeshesArePending) {
    FontRendererExtended r;
    Distance d{0};
    r.SetObjectToInsert<Distance>(&d, WriteDistance);
    r.SetActualText("ab");
    r.UpdateText();
    ASSERT_TRUE(r.HasPendingLayout());
    r.SetActualText("dc");
    r.UpdateText();
    Settle(r);
    EXPECT_EQ(Shown(r), "dc");
}
