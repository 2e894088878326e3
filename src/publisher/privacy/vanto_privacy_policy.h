#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/flat_widget.h"
#include "publisher/privacy/privacy_pop_up_config.h"

namespace engine {
class FlatPanel;
class FlatText;
class FlatButton;
class FlatSlider;
class FlatScrollList;
class FlatToast;
class SceneObject;
}  // namespace engine

/// The age and consent prompt, asked once per installation before any publisher SDK starts. With a stored answer
/// the age handler hears it at once; otherwise a full-screen pop-up asks for the age with a slider (layout A) or
/// a birth-year picker (layout B), as the advertising SDK's configuration service chose once, and an "agree"
/// stores the answer, reports it and calls the handler.
class VantoPrivacyPolicy final : public engine::Component {
public:
    static void Describe(engine::Type<VantoPrivacyPolicy>& type);

    using OnAge = std::function<void(int age)>;
    static constexpr std::string_view Version = "2.0.0";
    static constexpr float PERFECT_SCREEN_WIDTH = 1000.0f;
    static constexpr std::string_view kHolderTemplate = "PrivacyPolicyHolder";
    static constexpr std::string_view kPopUpTemplate = "PrivacyPolicyPopUp";
    static constexpr std::string_view kShownKey = "PrivacyPopUpShown";
    static constexpr std::string_view kAgeKey = "UserAge";
    static constexpr int kLayoutSlider = -1;
    static constexpr int kLayoutYearPicker = 1;

    /// The only entry. `onAge` is called once, with the stored age or the agreed one.
    static void ShowPrivacyPopUp(OnAge onAge);
    static bool HasPrivacyPopUpShown();
    /// The pop-up on screen, or nullptr.
    static VantoPrivacyPolicy* Current() { return popUp.Get(); }
    static int OptionValue() { return optionValue; }

    /// From the slider (its value) or the year picker (the chosen cell).
    void OnAgeChanged(float value);
    void OnAgreeButtonClicked();
    void OnUserAgreeMentClicked();
    void OnPrivacyPolicyClicked();
    /// A tap on the consent line at a screen pixel: opens the link there, if any.
    void OnHyperLinkClicked(engine::Vec2 pixel);
    void OnYearCellTapped(int cell);
    /// The game's own text behind a link ("url1" the user agreement, anything else the privacy notice), over the
    /// prompt, from its first page; what a link shows when no address is set up for it.
    void ShowLegalText(const std::string& link);
    void OnLegalNextClicked();
    void OnLegalPreviousClicked();
    void OnLegalCloseClicked();
    bool LegalTextShowing() const;
    std::string LegalTitle() const;
    std::string LegalBody() const;
    int LegalPage() const { return legalPage; }
    int LegalPageCount() const { return static_cast<int>(legalPages.size()); }

    int AgeValue() const { return AgeValue_; }
    bool IsSetUp() const;
    engine::FlatSlider* Slider() const;
    engine::FlatScrollList* YearPicker() const;
    std::string AgeLine() const;
    std::string ConsentLine() const;
    std::string Title() const;
    bool ToastShowing() const;

    /// The consent line made from LabelText2: the user-agreement and privacy-policy texts in it become links
    /// "url1" and "url2"; the rest is wrapped in `linkColor` when one is given.
    static std::string ConsentMarkup(const PrivacyPopUpTexts& texts, const std::string& linkColor);
    /// The prompt's language for the device's.
    static PrivacyPopUpConfig::Language LanguageForDevice();
    /// What the pop-up scales to on a canvas that many pixels wide.
    static float ScaleForWidth(float width);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void UseLayout(int option);
    void FillTexts();
    void InitYearScroll();
    void OpenLink(const std::string& link);
    static std::string YearCellText(int cell);
    void ShowLegalPage(int page);

    PrivacyPopUpConfig* config = nullptr;
    engine::Ref<engine::FlatSlider> AgeSlider;
    engine::Ref<engine::FlatPanel> MainBG, TitleBG, ToastTextBG;
    engine::Ref<engine::FlatText> TitleText, ContentText1, ContentText2, ContentText3, ButtonText, ToastText;
    engine::Ref<engine::FlatButton> ButtonBG;
    engine::Ref<engine::FlatScrollList> YearScroll;
    engine::Ref<engine::SceneObject> YearPanel, YearOverlay;
    engine::Ref<engine::FlatToast> Toast;
    engine::Ref<engine::FlatWidget> Holder;
    engine::Ref<engine::SceneObject> LegalView;
    engine::Ref<engine::FlatText> LegalTitleText, LegalBodyText, LegalPageText, LegalCloseText;
    engine::Ref<engine::FlatButton> LegalPrevious, LegalNext;
    std::vector<std::string> legalPages;
    int legalPage = 0;

    std::string appVersion = "1.0.0";
    std::string tempAgeText;
    std::string UserAgreementURL, PrivacyPolicyURL;
    int AgeValue_ = 0;
    bool setUp = false;

    static inline OnAge onCallback;
    static inline int optionValue = kLayoutSlider;
    static inline engine::Ref<engine::SceneObject> PrivacyPopUpHolder;
    static inline engine::Ref<VantoPrivacyPolicy> popUp;
};

/// A tap on the consent line, which lies over it: opens the link under the pointer.
class OpenHyperLink final : public engine::FlatWidget {
public:
    static void Describe(engine::Type<OpenHyperLink>& type);
    bool TakesPointer() const override { return true; }
    void OnPointerUp(engine::Vec2 p, bool inside) override;
};
