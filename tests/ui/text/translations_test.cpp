/*
 * These tests cover the translation table from lookup to formatted text. The TranslationsTest
 * fixture installs a small table as the global instance and keeps the chosen language in a member,
 * so tests can set the language directly or through Translations and see what is stored. Locale
 * mapping and composite formatting are tested without a table. The last test loads the shipped
 * table and checks it against the keys in Strings, the English placeholders and the shipped font.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/assets/resources.h"
#include "ui/text/composite_format.h"
#include "ui/text/pcf_font.h"
#include "ui/text/strings.h"
#include "ui/text/text_utf16.h"
#include "ui/text/translations.h"

using Lang = Translations::SupportedLanguage;

namespace {

/// A table made in code and made the instance; the chosen language is kept in `saved`.
class TranslationsTest : public testing::Test {
protected:
    // Both callbacks capture the fixture, so they must not outlive it; TearDown replaces them. The
    // fixed locale keeps the results independent of the machine running the tests.
    void SetUp() override {
        Translations::SetLanguageSetting([this] { return saved; }, [this](int v) { saved = v; });
        Translations::SetDeviceLocale("en_GB.UTF-8");
    }
    void TearDown() override {
        // The instance is set from a raw pointer, so it is cleared here, before the fixture's
        // destructor frees the table.
        Translations::SetInstance(nullptr);
        Translations::SetLanguageSetting(nullptr, nullptr);
    }

    /// Keys "A" and "B"; each language named in `names` holds "<name> A" and "<name> B".
    Translations& Make(const std::vector<std::string>& names) {
        // Call this once per test: a second call would free the earlier table while it is still
        // the instance.
        table = engine::MakeAsset<Translations>();
        table->translationKeys = {"A", "B"};
        for (const std::string& n : names) table->languages.push_back({false, n, n + "-id", "", {n + " A", n + " B"}});
        // This comes last because installing the table is also what completes and reorders its
        // languages, so they have to be filled in by then.
        Translations::SetInstance(table.get());
        return *table;
    }

    std::unique_ptr<Translations> table;
    // -1 means no language has been chosen, which leaves the choice to the device locale.
    int saved = -1;
};

// Collects the argument numbers only, without format or repeats, since a translation may reorder
// or repeat them. "{1} of {0:N0}, {1}" gives 0 and 1.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{(\d+)[^}]*\})");
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) out.insert((*it)[1]);
    return out;
}

}  // namespace

TEST_F(TranslationsTest, MissingLanguagesAreMadeUpInEnumOrder) {
    int before = Translations::GenerationId();
    Translations& t = Make({"English", "German", "French"});
    // The three given languages are joined by ten made-up ones and sorted, so French moves to 1
    // and German to 3. A made-up text is "Untranslated", the language's name and the key.
    ASSERT_EQ(t.languages.size(), 13u);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(t.languages[static_cast<size_t>(i)].name, Translations::LanguageName(i));
    EXPECT_EQ(t.GetTranslation(0, 1), "French A");
    EXPECT_EQ(t.GetTranslation(1, 3), "German B");
    EXPECT_EQ(t.GetTranslation(1, 12), "Untranslated Russian B");
    int untranslated = 0;
    for (int i = 0; i < 13; ++i) untranslated += !t.IsTranslated(0, i);
    EXPECT_EQ(untranslated, 10);
    // One for the rebuilt list, one for becoming the instance.
    EXPECT_EQ(Translations::GenerationId(), before + 2);
}

TEST_F(TranslationsTest, AnOrderedTableIsLeftAlone) {
    std::vector<std::string> all;
    all.reserve(13);
    for (int i = 0; i < 13; ++i) all.emplace_back(Translations::LanguageName(i));
    int before = Translations::GenerationId();
    Make(all);
    // With all thirteen already in order nothing is rebuilt, so the generation rises only for
    // becoming the instance.
    EXPECT_EQ(Translations::GenerationId(), before + 1);
}

TEST_F(TranslationsTest, MissingKeysAreCreatedOnlyWhenAllowed) {
    Translations& t = Make({"English", "French"});
    // Translation() follows the saved language, while GetTranslationForLanguage takes its own and
    // ignores it.
    saved = static_cast<int>(Lang::French);
    TranslationReference created("WinAPrize", true), notCreated("Nowhere", false), empty;
    EXPECT_EQ(created.Translation(), "Untranslated French WinAPrize");
    // Only the reference that may create its key adds one, taking the table from two keys to
    // three. The refused and empty references below leave it at three.
    EXPECT_EQ(t.NumTranslations(), 3);
    EXPECT_EQ(notCreated.Translation(), "");
    EXPECT_EQ(empty.Translation(), "");
    EXPECT_EQ(TranslationReference::Empty().Translation(), "");
    EXPECT_EQ(t.NumTranslations(), 3);
    EXPECT_EQ(TranslationReference("B", false).Translation(), "French B");
    EXPECT_EQ(TranslationReference("B", false).GetTranslationForLanguage(0), "English B");
}

TEST_F(TranslationsTest, LookupsOutOfRangeAreEmpty) {
    Translations& t = Make({"English"});
    EXPECT_EQ(t.GetTranslationKey(t.NumTranslations()), nullptr);
    EXPECT_EQ(*t.GetTranslationKey(1), "B");
    // Languages run from 0 to 12, so 13 is the first one out of range. Keys and languages out of
    // range give a null pointer, and texts an empty string.
    EXPECT_EQ(t.GetLanguage(13), nullptr);
    EXPECT_EQ(t.GetTranslation(0, 13), "");
    EXPECT_EQ(t.GetTranslation(-1, 0), "");
    EXPECT_EQ(t.GetTranslation(2, 0), "");
    EXPECT_FALSE(t.IsTranslated(5, 0));
    // Language 1 exists here, but it was filled in automatically, so it doesn't count as
    // translated.
    EXPECT_FALSE(t.IsTranslated(0, 1));
    EXPECT_TRUE(t.IsTranslated(0, 0));
}

TEST_F(TranslationsTest, RemovingAKeySkipsShortListsAndMovesLaterKeysDown) {
    Translations& t = Make({"English", "French"});
    // French now holds only its text for A, so removing key 1 finds nothing to erase in its list.
    t.languages[1].strings.resize(1);
    TranslationReference b("B", false);
    // The index is asked for before the removal as well, so that the -1 below shows the reference
    // does not hold on to an old answer.
    EXPECT_EQ(b.StringIndex(), 1);
    t.RemoveTranslationKey(1);
    // There is no key 7, so this changes nothing.
    t.RemoveTranslationKey(7);
    EXPECT_EQ(t.NumTranslations(), 1);
    EXPECT_EQ(t.languages[1].strings.size(), 1u);
    EXPECT_EQ(b.StringIndex(), -1);
    t.RemoveTranslationKey(0);
    EXPECT_EQ(t.NumTranslations(), 0);
    EXPECT_TRUE(t.languages[1].strings.empty());
}

TEST_F(TranslationsTest, TheChosenLanguageElseTheDevicesOne) {
    Translations& t = Make({"English", "French", "Italian", "German", "Spanish", "ChineseSimplified"});
    EXPECT_EQ(Translations::currentLanguage(), 0);
    Translations::SetCurrentLanguage(5);
    EXPECT_EQ(t.GetTranslation(0), "ChineseSimplified A");
    // Both values lie just outside the valid range and are ignored, leaving 5 saved.
    Translations::SetCurrentLanguage(13);
    Translations::SetCurrentLanguage(-1);
    EXPECT_EQ(saved, 5);
    // Cycling wraps from the last language to the first. With nothing saved it starts from the
    // device's language, here English at 0, and so stores 1.
    saved = 12;
    Translations::CycleLanguage();
    EXPECT_EQ(saved, 0);
    saved = -1;
    Translations::CycleLanguage();
    EXPECT_EQ(saved, 1);
    // A saved number that is no language counts as no choice, so the device's German is used.
    saved = 99;
    Translations::SetDeviceLocale("de_AT");
    EXPECT_EQ(Translations::currentLanguage(), static_cast<int>(Lang::German));
}

// Region, script and encoding matter only where they change the answer: any Portuguese becomes
// Brazilian, and Chinese is Traditional unless CN or Hans says otherwise. Unsupported, empty and
// "C" locales fall back to English.
TEST(Translations, DeviceLocalesMapToSupportedLanguages) {
    const struct {
        const char* locale;
        Lang language;
    } cases[] = {
        {"pt_PT.UTF-8", Lang::PortugueseBrazil},
        {"pt-BR", Lang::PortugueseBrazil},
        {"zh", Lang::ChineseTraditional},
        {"zh_TW", Lang::ChineseTraditional},
        {"zh-Hant-HK", Lang::ChineseTraditional},
        {"zh_CN.UTF-8", Lang::ChineseSimplified},
        {"zh-Hans", Lang::ChineseSimplified},
        {"nl_NL", Lang::English},
        {"", Lang::English},
        {"C", Lang::English},
        {"fr_CA", Lang::French},
        {"in_ID", Lang::Indonesian},
        {"tr", Lang::Turkish},
        {"ru_RU.KOI8-R", Lang::Russian},
        {"ja_JP", Lang::Japanese},
        {"ko", Lang::Korean},
        {"es_MX", Lang::Spanish},
        {"it", Lang::Italian},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Translations::LanguageForLocale(locale), language) << locale;
}

// The arguments are numbered 0 to 3, so {4} is out of range. The custom one receives the text
// after the colon and can refuse it, which fails the whole format. D9 pads 1234567 with zeros to
// nine digits, and a width of 8 adds two spaces to the six letters of "Wendle", on the left when
// positive and on the right when negative.
TEST(Translations, CompositeFormatting) {
    const FormatArg args[] = {int64_t{1234567}, 2.5, std::string("Wendle"),
                              FormatCustom([](std::string_view formatting) -> std::optional<std::string> {
                                  if (formatting == "bad") return std::nullopt;
                                  return "<" + std::string(formatting) + ">";
                              })};
    const struct {
        const char* format;
        std::optional<std::string> expected;
    } cases[] = {
        {"{0} coins", "1234567 coins"},
        {"{0:N0}", "1,234,567"},
        {"{1:F1} s and {0:D9}", "2.5 s and 001234567"},
        {"{2}, {2}!", "Wendle, Wendle!"},
        {"[{2,8}] [{2,-8}]", "[  Wendle] [Wendle  ]"},
        {"{{0}} {3:m}", "{0} <m>"},
        {"{4}", std::nullopt},
        {"{0", std::nullopt},
        {"a } b", std::nullopt},
        {"{0:Q}", std::nullopt},
        {"{3:bad}", std::nullopt},
        {"{x}", std::nullopt},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(FormatComposite(format, args), expected) << format;
}

TEST_F(TranslationsTest, FormattedFallsBackToTheTextAsItIs) {
    Translations& t = Make({"English"});
    t.languages[0].strings = {"{0} and {1}", "{0 broken"};
    const FormatArg args[] = {int64_t{3}};
    // One argument can't fill {1}, and B's brace is never closed, so both texts come back
    // unformatted instead of empty.
    EXPECT_EQ(TranslationReference("A", false).Formated(args), "{0} and {1}");
    EXPECT_EQ(TranslationReference("B", false).Formated(args), "{0 broken");
    const FormatArg two[] = {int64_t{3}, int64_t{4}};
    EXPECT_EQ(TranslationReference("A", false).Formated(two), "3 and 4");
}

// The shipped table: every key that code names, in every language, really translated, with the English text's
// placeholders, and every character drawable with the shipped font.
TEST(ShippedTranslations, EveryKeyInEveryLanguageWithItsPlaceholdersAndGlyphs) {
    // The root is set and the resources are cleared before Instance() is first asked for, so that
    // the table comes from the shipped assets.
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::Resources::ClearForTests();
    Translations* table = Translations::Instance();
    ASSERT_NE(table, nullptr);
    // Counted before the keys in Strings are looked up, because a reference allowed to create its
    // key would add a missing one and still report a valid index. Only the growing count gives
    // that away.
    int keys = table->NumTranslations();
    for (TranslationReference* r : Strings::All()) EXPECT_GE(r->StringIndex(), 0) << r->Key();
    EXPECT_EQ(table->NumTranslations(), keys) << "a key of Strings is missing from the file";
    EXPECT_EQ(Placeholders(table->GetTranslation(Strings::BestScoreTimed.StringIndex(), 0)).size(), 2u);
    int deathPhrases = 0;
    for (int i = 0; i < keys; ++i) deathPhrases += table->GetTranslationKey(i)->starts_with("DeathPhrase");
    EXPECT_GE(deathPhrases, 2);

    PCFFont font;
    font.Update();
    // A set, so a character missing from the font is reported once however many texts use it.
    std::set<char32_t> missing;
    for (int lang = 0; lang < Translations::NumSupportedLanguages; ++lang) {
        const Translations::Language* record = table->GetLanguage(lang);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->localeID.empty()) << record->name;
        for (int i = 0; i < keys; ++i) {
            const std::string& key = *table->GetTranslationKey(i);
            const std::string& text = table->GetTranslation(i, lang);
            EXPECT_TRUE(table->IsTranslated(i, lang)) << key << " in " << record->name;
            // English, language 0, is the reference: a translation that drops or adds an argument
            // number fails here.
            EXPECT_EQ(Placeholders(text), Placeholders(table->GetTranslation(i, 0))) << key << " in " << record->name;
            // The text is checked one UTF-16 unit at a time, and an advance of 0 means the font
            // has no such glyph. Spaces and line breaks are exempt because they draw nothing.
            for (char16_t c : ToUtf16(text))
                if (c != ' ' && c != '\n' && font.GetDWidthForGlyph(static_cast<int>(c)) == 0) missing.insert(c);
        }
    }
    for (char32_t c : missing) ADD_FAILURE() << "no glyph for U+" << std::hex << static_cast<uint32_t>(c);
    // Leaves neither the shipped table nor its loaded resources behind for tests that run later in
    // the same process.
    Translations::SetInstance(nullptr);
    engine::Resources::ClearForTests();
}
