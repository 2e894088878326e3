/*
 * Holds the table of texts by key and language, the choice of language, and the references through
 * which code reads a text. A key's position in `translationKeys` is also its text's position in
 * each language's `strings`, so keys are added and removed in all of them together. `Instance`
 * loads the table and `Prepare` brings it into that form before it is handed out. A
 * `TranslationReference` caches its key's index and looks it up again when the shared
 * `generationId` has moved, so a change that can shift an index has to raise it.
 */
#include "ui/text/translations.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/platform/log.h"
#include "engine/scene/asset_value.h"

namespace {

// The position is the language's number, and the names are also what rows and language records are
// matched by, so order and spelling both matter.
constexpr std::array<std::string_view, Translations::NumSupportedLanguages> kLanguageNames = {
    "English",  "French", "Italian",    "German",           "Spanish", "ChineseSimplified", "ChineseTraditional",
    "Japanese", "Korean", "Indonesian", "PortugueseBrazil", "Turkish", "Russian",
};

// Lookups that return a reference fall back on this string, which has to outlive the call.
const std::string kEmpty;

struct LanguageSetting {
    int chosen = -1;  // Kept here until the game hands over its save item.
    std::function<int()> read;
    std::function<void(int)> write;
    bool deviceKnown = false;
    std::string deviceLocale;
    int device = -1;
};

LanguageSetting& Setting() {
    static LanguageSetting setting;
    return setting;
}

// A handle, so that a table unloaded (as tests do) is loaded again instead of read after it is gone.
engine::Ref<Translations>& HeldInstance() {
    static engine::Ref<Translations> table;
    return table;
}

// `IsTranslated` recognises a placeholder by this prefix, so it has to stay at the front.
std::string Untranslated(std::string_view language, std::string_view key) {
    return fmt::format("{} {} {}", Translations::kUntranslated, language, key);
}

std::string EnvironmentLocale() {
    // The first variable that is set and not empty wins, in the usual order of precedence. A value
    // looks like "de_DE.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

bool IsLanguage(int language) { return language >= 0 && language < Translations::NumSupportedLanguages; }

}  // namespace

void engine::FieldCodec<TranslationRow>::Read(const AssetValue& in, TranslationRow& out, LoadContext&) {
    if (!in.IsObject()) in.Fail("expected an object of a key and its texts by language");
    if (!in.Has("key")) in.Fail("a text needs its \"key\"");
    out.key = in.Get("key").AsString();
    if (out.key.empty()) in.Get("key").Fail("an empty key");
    out.texts.clear();
    for (const std::string& name : in.Keys()) {
        if (name == "key") continue;
        // A misspelt language is reported here instead of its text being lost unnoticed.
        if (std::find(kLanguageNames.begin(), kLanguageNames.end(), name) == kLanguageNames.end())
            in.Get(name).Fail(fmt::format("'{}' is not a language", name));
        out.texts.emplace_back(name, in.Get(name).AsString());
    }
}

void Translations::Language::Describe(engine::Type<Language>& type) {
    type.Field("showInEditor", &Language::showInEditor)
        .Field("name", &Language::name)
        .Field("localeID", &Language::localeID)
        .Field("appStoreLocaleID", &Language::appStoreLocaleID)
        .Field("strings", &Language::strings);
}

const std::string& Translations::Language::GetString(int stringIndex) const {
    // Covers the -1 that a failed key lookup gives, so callers can pass an index on unchecked.
    if (stringIndex < 0 || stringIndex >= static_cast<int>(strings.size())) return kEmpty;
    return strings[static_cast<size_t>(stringIndex)];
}

void Translations::Language::SetString(int stringIndex, std::string value) {
    if (stringIndex >= 0 && stringIndex < static_cast<int>(strings.size()))
        strings[static_cast<size_t>(stringIndex)] = std::move(value);
}

void Translations::Describe(engine::Type<Translations>& type) {
    type.Field("translationKeys", &Translations::translationKeys)
        .Field("languages", &Translations::languages)
        .Field("texts", &Translations::texts);
}

Translations* Translations::Instance() {
    engine::Ref<Translations>& held = HeldInstance();
    if (Translations* table = held.Get()) return table;
    Translations* table = engine::Resources::Load<Translations>(kResourcePath);
    if (table) table->Prepare();
    static bool toldMissing = false;
    if (!table && !toldMissing) {
        toldMissing = true;
        engine::Log::Warning("Translations -> there is no translation table at {}: texts show no words", kResourcePath);
    }
    // A failed load stores null, so the next call tries again, while the warning above is given
    // once only.
    held = table;
    return table;
}

void Translations::SetInstance(Translations* table) {
    HeldInstance() = table;
    if (table) table->Prepare();
    // References may hold indexes into the previous table; this makes them look their keys up
    // again.
    ++generationId;
}

// Merges the rows of `texts` into the keys and the languages' lists, once per table; `prepared`
// makes later calls return at once.
void Translations::Prepare() {
    if (prepared) return;
    prepared = true;
    if (!texts.empty()) {
        std::set<std::string, std::less<>> seen(translationKeys.begin(), translationKeys.end());
        // Evens out the lists before anything is appended. With 5 keys and only 3 strings, the
        // next text would otherwise land at index 3 instead of 5.
        for (Language& language : languages) language.strings.resize(translationKeys.size());
        for (const TranslationRow& row : texts) {
            // A key written twice keeps its first texts, as a lookup finds the first.
            if (!seen.insert(row.key).second) continue;
            translationKeys.push_back(row.key);
            for (Language& language : languages) {
                auto text = std::find_if(row.texts.begin(), row.texts.end(),
                                         [&](const auto& t) { return t.first == language.name; });
                // A language the row leaves out still gets an entry, or its later texts would all
                // sit one place too low.
                language.strings.push_back(text != row.texts.end() ? text->second
                                                                   : Untranslated(language.name, row.key));
            }
        }
        texts.clear();
    }
    // Comes last because a language record made there needs a placeholder for each key, the merged
    // ones included.
    NormaliseLanguages();
}

// Puts the records in the order of `kLanguageNames`, so that a language's number can index
// `languages` directly. Records with other names are dropped and missing languages are made. If
// French stood at 0 and English at 1, the two would change places.
void Translations::NormaliseLanguages() {
    std::vector<Language> ordered;
    bool changed = languages.size() != static_cast<size_t>(NumSupportedLanguages);
    for (int i = 0; i < NumSupportedLanguages; ++i) {
        std::string_view name = kLanguageNames[static_cast<size_t>(i)];
        int found = -1;
        for (int j = 0; j < static_cast<int>(languages.size()); ++j) {
            if (languages[static_cast<size_t>(j)].name != name) continue;
            found = j;  // The last record of a name wins.
            changed |= j != i;
        }
        if (found >= 0) {
            ordered.push_back(languages[static_cast<size_t>(found)]);
            continue;
        }
        Language made;
        made.name = name;
        for (const std::string& key : translationKeys) made.strings.push_back(Untranslated(name, key));
        ordered.push_back(std::move(made));
        changed = true;
    }
    // A table already in order keeps its vector, so pointers from `GetLanguage` stay valid and
    // cached indexes need no new lookup.
    if (!changed) return;
    languages = std::move(ordered);
    ++generationId;
}

// Returns -1 for an empty key, or for an unknown one that may not be created. A new key goes at
// the end with a placeholder in each language, so existing indexes do not move.
int Translations::GetTranslationIndex(std::string_view key, bool createIfNotThere) {
    if (key.empty()) return -1;
    auto it = std::find(translationKeys.begin(), translationKeys.end(), key);
    if (it != translationKeys.end()) return static_cast<int>(it - translationKeys.begin());
    if (!createIfNotThere) return -1;
    ++generationId;
    translationKeys.emplace_back(key);
    for (Language& language : languages) language.strings.push_back(Untranslated(language.name, key));
    return NumTranslations() - 1;
}

const std::string& Translations::GetTranslation(int stringIndex, int language) const {
    if (language == -1) language = currentLanguage();
    const Language* record = GetLanguage(language);
    return record ? record->GetString(stringIndex) : kEmpty;
}

const Translations::Language* Translations::GetLanguage(int language) const {
    if (language < 0 || language >= static_cast<int>(languages.size())) return nullptr;
    return &languages[static_cast<size_t>(language)];
}

const std::string* Translations::GetTranslationKey(int stringIndex) const {
    if (stringIndex < 0 || stringIndex >= NumTranslations()) return nullptr;
    return &translationKeys[static_cast<size_t>(stringIndex)];
}

bool Translations::IsTranslated(int stringIndex, int forLanguage) const {
    const std::string& text = GetTranslation(stringIndex, forLanguage);
    // A missing index or language reads as empty and so counts as untranslated too.
    return !text.empty() && !text.starts_with(kUntranslated);
}

void Translations::RemoveTranslationKey(int index) {
    if (index < 0 || index >= NumTranslations()) return;
    // Later keys move down by one: after index 3 is removed, the old 4 is 3. Without a new
    // generation, references would go on reading their neighbour's text.
    ++generationId;
    translationKeys.erase(translationKeys.begin() + index);
    for (Language& language : languages)
        if (index < static_cast<int>(language.strings.size())) language.strings.erase(language.strings.begin() + index);
}

int Translations::currentLanguage() {
    LanguageSetting& s = Setting();
    int saved = s.read ? s.read() : s.chosen;
    // Any saved number that is not a language, -1 included, falls back to the device's, without
    // overwriting what was saved.
    return IsLanguage(saved) ? saved : deviceLanguage();
}

void Translations::SetCurrentLanguage(int language) {
    // This also turns away -1, so following the device again cannot be chosen through here.
    if (!IsLanguage(language)) return;
    LanguageSetting& s = Setting();
    if (s.write)
        s.write(language);
    else
        s.chosen = language;
}

// Steps on from the language in effect, even if that came from the device; after the last one the
// remainder leads back to 0, English.
void Translations::CycleLanguage() { SetCurrentLanguage((currentLanguage() + 1) % NumSupportedLanguages); }

int Translations::deviceLanguage() {
    LanguageSetting& s = Setting();
    // The locale is resolved once and the result kept until `SetDeviceLocale` clears the flag. The
    // environment is asked only if no locale was given.
    if (!s.deviceKnown) {
        if (s.deviceLocale.empty()) s.deviceLocale = EnvironmentLocale();
        s.device = static_cast<int>(LanguageForLocale(s.deviceLocale));
        s.deviceKnown = true;
    }
    return s.device;
}

// Lower case and underscores make "pt-BR" and "pt_BR.UTF-8" alike; the part before the first
// separator, "pt", then picks the language. "zh-Hans" becomes "zh_hans" and is Simplified, "zh_TW"
// matches no Simplified mark and is Traditional, and an unlisted code such as "nl" gives English.
Translations::SupportedLanguage Translations::LanguageForLocale(std::string_view locale) {
    std::string lower;
    for (char c : locale) lower += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A view into `lower`, which therefore must not change from here on.
    std::string_view code = std::string_view(lower).substr(0, lower.find_first_of("_.@"));
    using L = SupportedLanguage;
    if (code == "zh") {
        // Chinese without a script is taken as Traditional.
        for (std::string_view simplified : {"_hans", "_cn", "_sg", "_my"})
            if (lower.find(simplified) != std::string::npos) return L::ChineseSimplified;
        return L::ChineseTraditional;
    }
    // Indonesian is listed twice because "in" is its former language code.
    const std::pair<std::string_view, L> byCode[] = {
        {"fr", L::French},  {"de", L::German},   {"id", L::Indonesian}, {"in", L::Indonesian},
        {"it", L::Italian}, {"ja", L::Japanese}, {"ko", L::Korean},     {"pt", L::PortugueseBrazil},
        {"ru", L::Russian}, {"es", L::Spanish},  {"tr", L::Turkish},
    };
    for (const auto& [c, language] : byCode)
        if (code == c) return language;
    return L::English;
}

std::string_view Translations::LanguageName(int language) {
    return IsLanguage(language) ? kLanguageNames[static_cast<size_t>(language)] : "Unknown";
}

void Translations::SetLanguageSetting(std::function<int()> read, std::function<void(int)> write) {
    LanguageSetting& s = Setting();
    s.read = std::move(read);
    s.write = std::move(write);
}

void Translations::SetDeviceLocale(std::string locale) {
    LanguageSetting& s = Setting();
    s.deviceLocale = std::move(locale);
    s.deviceKnown = false;
}

void TranslationReference::Describe(engine::Type<TranslationReference>& type) {
    type.Field("key", &TranslationReference::key).Field("allowCreation", &TranslationReference::allowCreation);
}

TranslationReference& TranslationReference::Empty() {
    static TranslationReference empty;
    return empty;
}

int TranslationReference::StringIndex() {
    if (key.empty()) {
        stringIndex = -1;
        return stringIndex;
    }
    // The cached index holds while the generation stands still. A generation of 0 does not count
    // as a lookup, so it leads to one.
    if (generationId != 0 && generationId == Translations::GenerationId()) return stringIndex;
    generationId = Translations::GenerationId();
    Translations* table = Translations::Instance();
    stringIndex = table ? table->GetTranslationIndex(key, allowCreation) : -1;
    // Looking up may have created the key, which raised the generation: this index is still right.
    generationId = Translations::GenerationId();
    return stringIndex;
}

const std::string& TranslationReference::Translation() { return GetTranslationForLanguage(-1); }

const std::string& TranslationReference::GetTranslationForLanguage(int language) {
    static const std::string kNoTable;
    int index = StringIndex();
    Translations* table = Translations::Instance();
    // The reference points into the table. Adding or removing a key can move or destroy the
    // string, so a caller that keeps the text should copy it.
    return table ? table->GetTranslation(index, language) : kNoTable;
}

std::string TranslationReference::Formated(std::span<const FormatArg> args) {
    std::string text = Translation();
    std::optional<std::string> formatted = FormatComposite(text, args);
    // If the arguments cannot be formatted into the text, the text is returned with its
    // placeholders still in it.
    return formatted ? std::move(*formatted) : text;
}
