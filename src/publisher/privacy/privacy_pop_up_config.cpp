/*
 * Registers the fields of the prompt's texts and settings by name, and looks up the texts of one
 * language. A single table pairs each language's name with its member of the config; both the
 * registration and the lookup read it, so a row added there reaches both.
 */
#include "publisher/privacy/privacy_pop_up_config.h"

#include <iterator>
#include <utility>

#include "engine/scene/type.h"

void PrivacyPopUpTexts::Describe(engine::Type<PrivacyPopUpTexts>& type) {
    type.Field("TitleText", &PrivacyPopUpTexts::TitleText)
        .Field("TitleTextYear", &PrivacyPopUpTexts::TitleTextYear)
        .Field("AgeText", &PrivacyPopUpTexts::AgeText)
        .Field("LabelText1", &PrivacyPopUpTexts::LabelText1)
        .Field("LabelText2", &PrivacyPopUpTexts::LabelText2)
        .Field("UserAgreementText", &PrivacyPopUpTexts::UserAgreementText)
        .Field("PrivacyPolicyText", &PrivacyPopUpTexts::PrivacyPolicyText)
        .Field("ButtonText", &PrivacyPopUpTexts::ButtonText)
        .Field("AgeWarningText", &PrivacyPopUpTexts::AgeWarningText)
        .Field("CloseText", &PrivacyPopUpTexts::CloseText)
        .Field("PrivacyPolicyPages", &PrivacyPopUpTexts::PrivacyPolicyPages)
        .Field("UserAgreementPages", &PrivacyPopUpTexts::UserAgreementPages);
}

namespace {

using C = PrivacyPopUpConfig;
// The row number is the value of Language, so the rows must keep the enum's order: Japanese is 5
// and sits in row 5.
constexpr std::pair<const char*, PrivacyPopUpTexts C::*> kLanguages[] = {
    {"English", &C::English},
    {"German", &C::German},
    {"Spanish", &C::Spanish},
    {"French", &C::French},
    {"Italian", &C::Italian},
    {"Japanese", &C::Japanese},
    {"Korean", &C::Korean},
    {"Portuguese", &C::Portuguese},
    {"Russian", &C::Russian},
    {"Chinese", &C::Chinese},
    {"ChineseTraditional", &C::ChineseTraditional},
};
// Catches a row too few or too many, but not two rows in the wrong order.
static_assert(std::size(kLanguages) == C::kLanguageCount);

}  // namespace

// Uses the language as a row number without a range check, so only the eleven named values are
// valid. The reference lives as long as this config.
const PrivacyPopUpTexts& PrivacyPopUpConfig::Texts(Language language) const {
    return this->*kLanguages[static_cast<int>(language)].second;
}

void PrivacyPopUpConfig::Describe(engine::Type<PrivacyPopUpConfig>& type) {
    for (const auto& [name, member] : kLanguages) type.Field(name, member);
    type.Field("EnableCustomizedColors", &C::EnableCustomizedColors)
        .Field("titleBackgroundColor", &C::titleBackgroundColor)
        .Field("titleTextColor", &C::titleTextColor)
        .Field("contentBackgroundColor", &C::contentBackgroundColor)
        .Field("contentTextColor", &C::contentTextColor)
        .Field("hyperLinkTextColor", &C::hyperLinkTextColor)
        .Field("buttonBackgroundColor", &C::buttonBackgroundColor)
        .Field("buttonTextColor", &C::buttonTextColor)
        .Field("privacyPolicyLink", &C::privacyPolicyLink)
        .Field("userAgreementLink", &C::userAgreementLink);
}
