#pragma once

#include <string>

// Not built yet: the translation table. Only what the game controller asks of it so far: no languages.
class Translations {
public:
    struct Language {
        std::string name;
        std::string localeID;
    };

    static Translations& Instance() {
        static Translations instance;
        return instance;
    }
    /// The saved language, else the device's.
    static int currentLanguage() { return 0; }
    /// The language at that index, or nullptr.
    const Language* GetLanguage(int /*index*/) const { return nullptr; }
    /// Saves the next language.
    static void CycleLanguage() {}
    /// Tells the localisation package which language to format for.
    static void SetLocalisationCode(const std::string& /*code*/) {}
};
