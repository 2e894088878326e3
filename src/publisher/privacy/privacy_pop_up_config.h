#pragma once

#include <string>

#include "engine/assets/resources.h"
#include "engine/math/math.h"

#include <vector>

/// The texts of the age prompt in one language: the nine of the prompt itself, and the game's own privacy notice
/// and user agreement, a page at a time, with the word that closes them.
struct PrivacyPopUpTexts {
    static void Describe(engine::Type<PrivacyPopUpTexts>& type);
    std::string TitleText, TitleTextYear, AgeText, LabelText1, LabelText2, UserAgreementText, PrivacyPolicyText,
        ButtonText, AgeWarningText;
    std::string CloseText;
    std::vector<std::string> PrivacyPolicyPages, UserAgreementPages;
};

/// What the age prompt says in each of its languages, its colours and its two links. LabelText2 holds the
/// user-agreement text and then the privacy-policy text, which become the links.
class PrivacyPopUpConfig final : public engine::Asset {
public:
    static void Describe(engine::Type<PrivacyPopUpConfig>& type);

    enum class Language {
        English,
        German,
        Spanish,
        French,
        Italian,
        Japanese,
        Korean,
        Portuguese,
        Russian,
        Chinese,
        ChineseTraditional
    };
    static constexpr int kLanguageCount = 11;
    const PrivacyPopUpTexts& Texts(Language language) const;

    bool EnableCustomizedColors = false;
    engine::Color titleBackgroundColor{1, 1, 1, 1}, titleTextColor{0, 0, 0, 1}, contentBackgroundColor{1, 1, 1, 1},
        contentTextColor{0, 0, 0, 1}, hyperLinkTextColor{0, 0, 1, 1}, buttonBackgroundColor{0, 0, 1, 1},
        buttonTextColor{1, 1, 1, 1};
    std::string privacyPolicyLink, userAgreementLink;

    PrivacyPopUpTexts English, German, Spanish, French, Italian, Japanese, Korean, Portuguese, Russian, Chinese,
        ChineseTraditional;
};
