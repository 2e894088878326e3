#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "ui/text/composite_format.h"

/// One key with its text in every language, as the translation file is written: translators see a key's texts
/// side by side.
struct TranslationRow {
    std::string key;
    std::vector<std::pair<std::string, std::string>> texts;  ///< Language name and text, as authored.
};

template <>
struct engine::FieldCodec<TranslationRow> {
    static void Read(const AssetValue& in, TranslationRow& out, LoadContext& context);
    static void Copy(const TranslationRow& from, TranslationRow& to, const CloneContext&) { to = from; }
};

/// Every word the game shows: an ordered list of keys and, for each of the 13 languages, the texts of those keys in
/// the same order. Code and components hold keys (through `TranslationReference`), never texts. Loaded by resource
/// path "Translations". A language or key that the file lacks reads "Untranslated " + language name + " " + key.
class Translations final : public engine::Asset {
public:
    enum class SupportedLanguage {
        Unknown = -1,
        English = 0,
        French = 1,
        Italian = 2,
        German = 3,
        Spanish = 4,
        ChineseSimplified = 5,
        ChineseTraditional = 6,
        Japanese = 7,
        Korean = 8,
        Indonesian = 9,
        PortugueseBrazil = 10,
        Turkish = 11,
        Russian = 12,
        Count = 13,
    };
    static constexpr int NumSupportedLanguages = 13;
    static constexpr const char* kResourcePath = "Translations";
    static constexpr std::string_view kUntranslated = "Untranslated";

    /// One language: its name as spelled in `SupportedLanguage`, its locale codes and its texts in key order.
    struct Language {
        static void Describe(engine::Type<Language>& type);

        bool showInEditor = false;  ///< Authoring aid only.
        std::string name;
        std::string localeID;          ///< Handed to the localisation package and the loyalty service.
        std::string appStoreLocaleID;  ///< The store listing's; not read while the game runs.
        std::vector<std::string> strings;

        /// The text at `stringIndex`; empty for a negative index or one past the end.
        const std::string& GetString(int stringIndex) const;
        /// Replaces an existing text; any other index is ignored.
        void SetString(int stringIndex, std::string value);
    };

    static void Describe(engine::Type<Translations>& type);

    /// The table, loaded on first use and whenever the one held is gone; nullptr when there is no file.
    static Translations* Instance();
    /// Makes `table` (or none) the instance, ready for lookups; for tests and tools.
    static void SetInstance(Translations* table);
    /// Raised whenever key indices may have changed, so that every reference looks its key up again once.
    static int GenerationId() { return generationId; }

    /// The authored rows into keys and per-language texts, then `NormaliseLanguages`. Runs once per load.
    void Prepare();
    /// Exactly one record per supported language, in enum order; a missing one is made of "Untranslated" texts.
    void NormaliseLanguages();

    /// The key's index; -1 for an empty key, or an absent one unless `createIfNotThere` adds it.
    int GetTranslationIndex(std::string_view key, bool createIfNotThere);
    /// The text of an index in a language; `language` -1 means the current one. No fallback: empty when missing.
    const std::string& GetTranslation(int stringIndex, int language = -1) const;
    const Language* GetLanguage(int language) const;
    /// The key at an index; nullptr out of range.
    const std::string* GetTranslationKey(int stringIndex) const;
    /// The number of keys.
    int NumTranslations() const { return static_cast<int>(translationKeys.size()); }
    /// Not empty and not an "Untranslated" stand-in.
    bool IsTranslated(int stringIndex, int forLanguage) const;
    /// Authoring: removes a key and its text in every language; later keys move down by one.
    void RemoveTranslationKey(int index);

    /// The player's choice (a saved item) when it is a language, else the device's language.
    static int currentLanguage();
    /// Saves a language from 0 to 12; any other value is ignored.
    static void SetCurrentLanguage(int language);
    /// Saves the next language, wrapping from the last to the first.
    static void CycleLanguage();
    /// The device's language mapped to a supported one, worked out once.
    static int deviceLanguage();
    /// The supported language for a locale such as "pt_BR.UTF-8", "zh-Hant" or "de".
    static SupportedLanguage LanguageForLocale(std::string_view locale);
    static std::string_view LanguageName(int language);

    /// Where the player's choice is kept: the game puts it on its save item "CurrentLanguage" (-1 when none).
    static void SetLanguageSetting(std::function<int()> read, std::function<void(int)> write);
    /// The device's locale; by default read from the environment once.
    static void SetDeviceLocale(std::string locale);
    /// The language code the platform's localisation uses for its own texts (dialogs, stores).
    static void SetLocalisationCode(const std::string& code) { localisationCode = code; }
    static const std::string& LocalisationCode() { return localisationCode; }

    std::vector<std::string> translationKeys;
    std::vector<Language> languages;
    std::vector<TranslationRow> texts;  ///< As authored; emptied by `Prepare`.

private:
    static inline int generationId = 1;
    static inline std::string localisationCode;
    bool prepared = false;
};

/// A key, resolved to its index once and then read in the current language. Authored as `{"key": "Start"}`.
class TranslationReference {
public:
    static void Describe(engine::Type<TranslationReference>& type);

    TranslationReference() = default;
    TranslationReference(std::string key, bool allowCreation) : key(std::move(key)), allowCreation(allowCreation) {}

    /// A shared reference with no key, whose text is always empty.
    static TranslationReference& Empty();

    const std::string& Key() const { return key; }
    bool HasKey() const { return !key.empty(); }
    /// The key's index, looked up again only when the table's generation changed.
    int StringIndex();
    /// The text in the current language; empty when the key has none. The reference is the table's own, good
    /// until the table changes: a text drawn every frame is compared with it, not copied.
    const std::string& Translation();
    const std::string& GetTranslationForLanguage(int language);
    /// The text with its "{0}", "{1}" ... filled; the text as it is when they do not fit.
    std::string Formated(std::span<const FormatArg> args);

private:
    std::string key;
    int generationId = 0;
    int stringIndex = -1;
    bool allowCreation = false;
};
