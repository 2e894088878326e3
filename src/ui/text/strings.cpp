/*
 * Expands the key list into one array of pointers to the `Strings` fields, in list order, and
 * derives the choosable keys from it once, on the first call.
 */
#include "ui/text/strings.h"

#include <array>

std::span<TranslationReference* const> Strings::All() {
#define WENDLE_STRING_POINTER(name) &Strings::name,
    static const std::array all{WENDLE_STRINGS(WENDLE_STRING_POINTER)};
#undef WENDLE_STRING_POINTER
    return all;
}

const std::vector<std::string>& Strings::choosableTranslationKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out{" - ", "???"};
        for (const TranslationReference* r : All()) out.push_back(r->Key());
        return out;
    }();
    return keys;
}
