/*
 * Asks the player's age, stores it and hands it to the caller. ShowPrivacyPopUp answers from the
 * store if an age was agreed to before; otherwise it puts the pop-up under a canvas that outlives
 * scene loads. The pop-up stays hidden while OnStart finds the layout, in the store or from the
 * service; UseLayout and FillTexts then prepare and show it. Slider and year picker both end in
 * OnAgeChanged, which sets AgeValue_. The agree button stores that value, removes the prompt, logs
 * the event and calls back.
 */
#include "publisher/privacy/vanto_privacy_policy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "engine/ui/flat_widgets.h"
#include "publisher/analytics/analytics_service_manager.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/privacy/vanto_privacy_config_request.h"
#include "publisher/vanto_terms_link.h"
#include "ui/text/translations.h"

namespace {

using Language = PrivacyPopUpConfig::Language;

constexpr const char* kHolderName = "VantoPrivacyPolicyCanvas";
constexpr const char* kEnglishPolicyPath = "/privacy_policy_en.html";
// The sorting order above every other canvas, so the prompt is always on top.
constexpr int kSortingOrderAbove = 2;
// Ages count from this year, whatever the clock says: an old year errs on the young side.
constexpr int kYearOfAges = 2022;
// Cell n of the picker stands for the year 1900 + n: cell 1 is 1901 and cell 122 is 2022. Cell 0
// shows "--", so 1900 itself cannot be chosen.
constexpr int kFirstYear = 1900;
constexpr int kLastYearCell = 122;
static_assert(kFirstYear + kLastYearCell == kYearOfAges, "the picker's last year is the year ages count from");
constexpr int kYearCells = kLastYearCell + 2;  // A "--" cell before the first year and after the last.
// The first of the three cells on view at the start: 90 to 92 show, and the middle one, 91, is
// 1991.
constexpr int kYearPickerStart = 90;
constexpr int kOverlayCell = 92;
constexpr float kScrollSpeed = 1000.0f;
constexpr float kScaleMargin = 0.05f;
const engine::Color kVisitedLink{0.5f, 0.5f, 0.5f, 1.0f};

/// The age the store remembers, in whole years. Only a damaged save holds one that no player could have agreed to
/// (below one year, past the oldest the prompt offers, or no number at all); it counts as no age, which gives the
/// most careful consent.
int RememberedAge(float stored) {
    // Both comparisons are false for NaN, so it gives 0 without reaching the cast, which is
    // undefined for NaN and for values too large for an int.
    return stored >= 1.0f && stored <= static_cast<float>(kLastYearCell) ? static_cast<int>(stored) : 0;
}

// Null without an engine, so a caller must check it or already know that the engine exists.
engine::KeyValueStore* Store() { return engine::Engine::Exists() ? &engine::Engine::Instance().Store() : nullptr; }

std::string HexRgba(const engine::Color& c) {
    // Clamping keeps each part to two hex digits, and rounding takes 0.5 to 128, or 80 in hex.
    // Opaque blue becomes "#0000ffff".
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

/// Markup in the text itself would be read as ours.
std::string Plain(std::string_view text) {
    // Going byte by byte suits UTF-8, where no byte of a longer character equals the ASCII
    // bracket.
    std::string out;
    for (char c : text) out += c == '<' ? "\xef\xbc\x9c" : std::string(1, c);  // A full-width angle bracket.
    return out;
}

void SetText(const engine::Ref<engine::FlatText>& label, const std::string& text) {
    if (engine::FlatText* t = label.Get()) t->SetText(text);
}

}  // namespace

void VantoPrivacyPolicy::Describe(engine::Type<VantoPrivacyPolicy>& type) {
    type.Field("config", &VantoPrivacyPolicy::config)
        .Field("AgeSlider", &VantoPrivacyPolicy::AgeSlider)
        .Field("MainBG", &VantoPrivacyPolicy::MainBG)
        .Field("TitleBG", &VantoPrivacyPolicy::TitleBG)
        .Field("TitleText", &VantoPrivacyPolicy::TitleText)
        .Field("ContentText1", &VantoPrivacyPolicy::ContentText1)
        .Field("ContentText2", &VantoPrivacyPolicy::ContentText2)
        .Field("ContentText3", &VantoPrivacyPolicy::ContentText3)
        .Field("ButtonBG", &VantoPrivacyPolicy::ButtonBG)
        .Field("ButtonText", &VantoPrivacyPolicy::ButtonText)
        .Field("ToastText", &VantoPrivacyPolicy::ToastText)
        .Field("ToastTextBG", &VantoPrivacyPolicy::ToastTextBG)
        .Field("Toast", &VantoPrivacyPolicy::Toast)
        .Field("YearScroll", &VantoPrivacyPolicy::YearScroll)
        .Field("YearPanel", &VantoPrivacyPolicy::YearPanel)
        .Field("YearOverlay", &VantoPrivacyPolicy::YearOverlay)
        .Field("Holder", &VantoPrivacyPolicy::Holder)
        .Field("LegalView", &VantoPrivacyPolicy::LegalView)
        .Field("LegalTitleText", &VantoPrivacyPolicy::LegalTitleText)
        .Field("LegalBodyText", &VantoPrivacyPolicy::LegalBodyText)
        .Field("LegalPageText", &VantoPrivacyPolicy::LegalPageText)
        .Field("LegalCloseText", &VantoPrivacyPolicy::LegalCloseText)
        .Field("LegalPrevious", &VantoPrivacyPolicy::LegalPrevious)
        .Field("LegalNext", &VantoPrivacyPolicy::LegalNext)
        .Method("OnAgeChanged", &VantoPrivacyPolicy::OnAgeChanged)
        .Method("OnAgreeButtonClicked", &VantoPrivacyPolicy::OnAgreeButtonClicked)
        .Method("OnUserAgreeMentClicked", &VantoPrivacyPolicy::OnUserAgreeMentClicked)
        .Method("OnPrivacyPolicyClicked", &VantoPrivacyPolicy::OnPrivacyPolicyClicked)
        .Method("OnLegalNextClicked", &VantoPrivacyPolicy::OnLegalNextClicked)
        .Method("OnLegalPreviousClicked", &VantoPrivacyPolicy::OnLegalPreviousClicked)
        .Method("OnLegalCloseClicked", &VantoPrivacyPolicy::OnLegalCloseClicked);
}

bool VantoPrivacyPolicy::HasPrivacyPopUpShown() {
    engine::KeyValueStore* store = Store();
    // Without a store the answer is no, so a caller that gets yes knows there is a store.
    return store && store->GetInt(kShownKey, 0) != 0;
}

// The new callback replaces the old one first, so a call while the prompt is up only changes who
// gets the answer. With an age on record the callback runs before this returns. If the engine or a
// template is missing, this returns without calling it.
void VantoPrivacyPolicy::ShowPrivacyPopUp(OnAge onAge) {
    onCallback = std::move(onAge);
    if (HasPrivacyPopUpShown()) {
        // A damaged or missing age is passed on as 0; the question is not asked again, because the
        // shown flag is set.
        int age = RememberedAge(Store()->GetFloat(kAgeKey, 0.0f));
        if (onCallback) onCallback(age);
        return;
    }
    if (!engine::Engine::Exists()) return;
    engine::Scene& scene = engine::Engine::Instance().CurrentScene();
    if (!PrivacyPopUpHolder.Get()) {
        auto* holder = engine::Resources::Load<engine::Template>(kHolderTemplate);
        if (!holder) {
            engine::Log::Error("VantoPrivacyPolicy -> there is no template {}: the age cannot be asked",
                               kHolderTemplate);
            return;
        }
        engine::SceneObject& made = scene.Instantiate(holder->Root());
        made.SetName(kHolderName);
        scene.KeepAcrossLoads(made);
        PrivacyPopUpHolder = &made;
        // The canvas is expected on the holder's first child, the same child the pop-up is placed
        // under below. If the highest order in use is 10, this canvas gets 12.
        engine::FlatCanvas* canvas = made.ChildCount() ? made.Child(0).GetComponent<engine::FlatCanvas>() : nullptr;
        if (canvas) canvas->SetSortingOrder(engine::FlatCanvas::HighestSortingOrder() + kSortingOrderAbove);
    }
    // Checked apart from the holder, so a holder left from an earlier try is reused and a pop-up
    // already there is not doubled.
    if (!popUp.Get()) {
        auto* original = engine::Resources::Load<engine::Template>(kPopUpTemplate);
        engine::SceneObject* holder = PrivacyPopUpHolder.Get();
        if (!original || !holder || !holder->ChildCount()) {
            engine::Log::Error("VantoPrivacyPolicy -> the pop-up or its canvas is missing: the age cannot be asked");
            return;
        }
        scene.Instantiate(original->Root(), &holder->Child(0));
        engine::Log::Info("VantoPrivacyPolicy -> asking the player's age");
    }
}

void VantoPrivacyPolicy::OnCreate() {
    popUp = this;
    if (engine::Engine::Exists()) {
        // An empty answer leaves appVersion as it was; OnStart sends it with the layout request,
        // so it has to be settled here.
        std::string version = NativeText(VantoKz3Classes::kGameUtils, "getVersion");
        if (!version.empty()) appVersion = version;
    }
    // Hidden until FillTexts has filled it, since the layout may have to wait for the service and
    // an empty prompt would show meanwhile.
    if (engine::FlatWidget* h = Holder.Get()) h->Owner().SetActive(false);
    if (engine::SceneObject* legal = LegalView.Get()) legal->SetActive(false);
}

void VantoPrivacyPolicy::OnDestroy() {
    // A newer pop-up may have taken the reference in its own OnCreate; clearing it then would let
    // ShowPrivacyPopUp make another.
    if (popUp.Get() == this) popUp.Reset();
}

void VantoPrivacyPolicy::OnStart() {
    if (HasPrivacyPopUpShown()) return;
    if (engine::FlatSlider* slider = AgeSlider.Get()) {
        // The widget holds a reference rather than a plain pointer, so a change reported after
        // this component is gone does nothing.
        engine::Ref<VantoPrivacyPolicy> self(this);
        slider->valueChanged = [self](float v) {
            if (VantoPrivacyPolicy* p = self.Get()) p->OnAgeChanged(v);
        };
    }
    // -1 means that no layout has been remembered. 0 is the slider, and any other stored number
    // selects the year picker.
    int stored = Store() ? Store()->GetInt(VantoPrivacyConfigRequest::kLayoutKey, -1) : -1;
    if (stored == 0) return UseLayout(kLayoutSlider);
    if (stored != -1) return UseLayout(kLayoutYearPicker);
    engine::Ref<VantoPrivacyPolicy> self(this);
    // With no host set the handler runs inside this call; otherwise the reply may come after the
    // pop-up is gone, which the reference detects.
    VantoPrivacyConfigRequest::Send(appVersion, [self](VantoPrivacyConfigRequest::Layout layout) {
        if (VantoPrivacyPolicy* p = self.Get())
            p->UseLayout(layout == VantoPrivacyConfigRequest::Layout::B ? kLayoutYearPicker : kLayoutSlider);
    });
}

void VantoPrivacyPolicy::UseLayout(int option) {
    // Set before anything else, because FillTexts and OnAgeChanged choose their branch by it.
    optionValue = option;
    bool picker = option == kLayoutYearPicker;
    if (engine::FlatSlider* s = AgeSlider.Get()) s->Owner().SetActive(!picker);
    if (engine::SceneObject* p = YearPanel.Get()) p->SetActive(picker);
    // Comes before FillTexts, which writes "?" on the age line; that stays the opening text even
    // if placing the list reports a year.
    if (picker) InitYearScroll();
    FillTexts();
}

// Brazilian Portuguese selects the Portuguese texts, and a device language without a case here
// falls back to English.
PrivacyPopUpConfig::Language VantoPrivacyPolicy::LanguageForDevice() {
    using L = Translations::SupportedLanguage;
    switch (static_cast<L>(Translations::deviceLanguage())) {
        case L::German: return Language::German;
        case L::Spanish: return Language::Spanish;
        case L::French: return Language::French;
        case L::Italian: return Language::Italian;
        case L::Japanese: return Language::Japanese;
        case L::Korean: return Language::Korean;
        case L::PortugueseBrazil: return Language::Portuguese;
        case L::Russian: return Language::Russian;
        case L::ChineseSimplified: return Language::Chinese;
        case L::ChineseTraditional: return Language::ChineseTraditional;
        default: return Language::English;
    }
}

std::string VantoPrivacyPolicy::ConsentMarkup(const PrivacyPopUpTexts& t, const std::string& linkColor) {
    auto cut = [](std::string_view text, std::string_view at) -> std::pair<std::string_view, std::string_view> {
        size_t i = at.empty() ? std::string_view::npos : text.find(at);
        if (i == std::string_view::npos) return {text, {}};
        return {text.substr(0, i), text.substr(i + at.size())};
    };
    // If the agreement text is not found, the whole label becomes the head and both links follow
    // it, so neither is lost. The policy text is looked for only after the agreement text, so
    // their order in the label matters.
    auto [head, rest] = cut(t.LabelText2, t.UserAgreementText);
    auto [middle, tail] = cut(rest, t.PrivacyPolicyText);
    // Despite its name, linkColor goes on the words around the links. The links keep the colour of
    // the label itself, and an empty linkColor adds no colour markup.
    auto plain = [&](std::string_view part) {
        if (part.empty() || linkColor.empty()) return Plain(part);
        return fmt::format("<color={}>{}</color>", linkColor, Plain(part));
    };
    return fmt::format(R"({}<link="url1"><u>{}</u></link>{}<link="url2"><u>{}</u></link>{})", plain(head),
                       Plain(t.UserAgreementText), plain(middle), Plain(t.PrivacyPolicyText), plain(tail));
}

void VantoPrivacyPolicy::FillTexts() {
    // Returning here leaves the prompt hidden and setUp unset, so the agree button does nothing.
    if (!config) {
        engine::Log::Error("VantoPrivacyPolicy -> the pop-up has no configuration");
        return;
    }
    std::string linkColor;
    if (config->EnableCustomizedColors) {
        auto paint = [](auto& ref, const engine::Color& c) {
            if (auto* w = ref.Get()) w->color = c;
        };
        paint(MainBG, config->contentBackgroundColor);
        paint(TitleBG, config->titleBackgroundColor);
        paint(TitleText, config->titleTextColor);
        paint(ContentText1, config->contentTextColor);
        paint(ContentText2, config->contentTextColor);
        // This label holds the links, so it takes the link colour as a whole; ConsentMarkup then
        // gives the other words the content colour.
        paint(ContentText3, config->hyperLinkTextColor);
        paint(ButtonBG, config->buttonBackgroundColor);
        paint(ButtonText, config->buttonTextColor);
        linkColor = HexRgba(config->contentTextColor);
    }
    const PrivacyPopUpTexts& t = config->Texts(LanguageForDevice());
    bool picker = optionValue == kLayoutYearPicker;
    SetText(TitleText, Plain(picker ? t.TitleTextYear : t.TitleText));
    // The picker opens with no year chosen, shown as "?", while the slider's line starts at 0
    // followed by the age word.
    SetText(ContentText1, picker ? "?" : "0 " + Plain(t.AgeText));
    SetText(ContentText2, Plain(t.LabelText1));
    SetText(ContentText3, ConsentMarkup(t, linkColor));
    SetText(ButtonText, Plain(t.ButtonText));
    SetText(ToastText, Plain(t.AgeWarningText));
    // Kept for OnAgeChanged, which puts it after the number in the slider layout. It has been
    // through Plain already and must not go through it again.
    tempAgeText = Plain(t.AgeText);
    UserAgreementURL = config->userAgreementLink;
    PrivacyPolicyURL = config->privacyPolicyLink;
    // Shown last, once the texts and colours are in place; setUp then lets the agree button work.
    if (engine::FlatWidget* h = Holder.Get()) h->Owner().SetActive(true);
    setUp = true;
}

// Cells 0 and 123 give "--". They let the first and last years, in cells 1 and 122, reach the
// middle of the three cells on view.
std::string VantoPrivacyPolicy::YearCellText(int cell) {
    return cell >= 1 && cell <= kLastYearCell ? std::to_string(kFirstYear + cell) : "--";
}

void VantoPrivacyPolicy::InitYearScroll() {
    engine::FlatScrollList* list = YearScroll.Get();
    if (!list) return;
    list->cellCount = kYearCells;
    list->cellText = &YearCellText;
    engine::Ref<VantoPrivacyPolicy> self(this);
    list->cellTapped = [self](int cell) {
        if (VantoPrivacyPolicy* p = self.Get()) p->OnYearCellTapped(cell);
    };
    // The middle of the three cells on view is the one chosen.
    list->scrolledTo = [self](int first) {
        // The list reports its top cell and the choice is one below: a top cell of 90 chooses cell
        // 91, the year 1991.
        if (VantoPrivacyPolicy* p = self.Get()) p->OnAgeChanged(static_cast<float>(first + 1));
    };
    list->JumpTo(kYearPickerStart);
    // Comes after the jump, because OnAgeChanged hides the overlay and would do so if the jump
    // reports its position.
    if (engine::SceneObject* overlay = YearOverlay.Get()) overlay->SetActive(true);
}

void VantoPrivacyPolicy::OnYearCellTapped(int cell) {
    engine::FlatScrollList* list = YearScroll.Get();
    // A "--" cell is no year: it chooses nothing.
    if (!list || cell < 1 || cell > kLastYearCell) return;
    engine::SceneObject* overlay = YearOverlay.Get();
    // Read before scrolling, since a reported position hides the overlay through OnAgeChanged.
    bool overlayShowing = overlay && overlay->ActiveSelf();
    // Scrolling to the cell before the tapped one puts the tapped one in the middle: cell 100
    // needs a top cell of 99. While the overlay shows, a tap on cell 92 goes to 90 instead, so
    // cell 91, the year 1991, is in the middle.
    list->ScrollTo(overlayShowing && cell == kOverlayCell ? kYearPickerStart : cell - 1, kScrollSpeed);
    if (overlay) overlay->SetActive(false);
}

// The value is a cell number in the picker layout and an age in the slider layout. Fractions are
// cut off, so 12.9 on the slider counts as 12.
void VantoPrivacyPolicy::OnAgeChanged(float value) {
    if (optionValue == kLayoutYearPicker) {
        int cell = static_cast<int>(value);
        // A "--" cell in the middle keeps the age chosen before.
        if (cell < 1 || cell > kLastYearCell) return;
        // Equals 2022 less the year, as the check on the constants guarantees: cell 91 is 1991 and
        // gives 31. Cell 122 gives 0, which the agree button turns down.
        AgeValue_ = kLastYearCell - cell;
        SetText(ContentText1, fmt::format("<b>{}</b> ", kFirstYear + cell));
        if (engine::SceneObject* overlay = YearOverlay.Get()) overlay->SetActive(false);
        return;
    }
    int age = static_cast<int>(value);
    AgeValue_ = age;
    SetText(ContentText1, fmt::format("<b>{}</b> {}", age, tempAgeText));
}

void VantoPrivacyPolicy::OnAgreeButtonClicked() {
    // Until FillTexts has finished, the player has seen no consent text to agree to.
    if (!setUp) return;
    // Only a real age can be agreed to: 0, or a year still to come, shows the warning again.
    if (AgeValue_ <= 0) {
        if (engine::FlatToast* toast = Toast.Get()) toast->Show();
        return;
    }
    int age = AgeValue_;
    engine::KeyValueStore* store = Store();
    // The age goes in before the flag, because the flag alone decides that the question is
    // settled; a flag without an age would be reported as age 0.
    store->SetFloat(kAgeKey, static_cast<float>(age));
    store->SetInt(kShownKey, 1);
    if (engine::SceneObject* holder = PrivacyPopUpHolder.Get())
        engine::Engine::Instance().CurrentScene().Destroy(*holder);
    PrivacyPopUpHolder.Reset();
    // The flags change at different ages: 12 gives coppa and ccpa "True" and gdpr "False", 13 to
    // 15 leave only ccpa "True", and from 16 only gdpr is "True".
    AnalyticsParams parameters = {{"ui_option", std::to_string(optionValue + 1)},
                                  {"player_age", std::to_string(age)},
                                  {"coppa", age < 13 ? "True" : "False"},
                                  {"gdpr", age > 15 ? "True" : "False"},
                                  {"ccpa", age < 16 ? "True" : "False"}};
    CallNative(AnalyticsServiceManager::kClientClass, "logEvent",
               {std::string("privacy_dialog"), VantoKz3Analytics::ToJson(parameters)});
    // Called through a copy, because the callback may call ShowPrivacyPopUp, which replaces
    // onCallback while it would still be running.
    OnAge callback = onCallback;
    if (callback) callback(age);
}

// An address from the config wins over the one from VantoTermsLink. A name other than the two used
// in ConsentMarkup leads to the English policy page on the policy host, if one is set.
void VantoPrivacyPolicy::OpenLink(const std::string& link) {
    std::string url;
    if (link == "url1")
        url = UserAgreementURL.empty() ? VantoTermsLink::GetTermsOfServiceUrl() : UserAgreementURL;
    else if (link == "url2")
        url = PrivacyPolicyURL.empty() ? VantoTermsLink::GetPrivacyPolicyUrl() : PrivacyPolicyURL;
    else if (std::string host = PublisherSettings::Get(PublisherSettings::Host::Policy); !host.empty())
        url = host + kEnglishPolicyPath;
    // Done before the address is checked, so a link counts as visited even when the game's own
    // text opens instead.
    if (engine::FlatText* line = ContentText3.Get()) line->SetLinkColor(link, kVisitedLink);
    // Without an address the game's own text stands in for the page: a link never leads nowhere.
    if (url.empty()) return ShowLegalText(link);
    engine::Links::Open(url);
}

void VantoPrivacyPolicy::ShowLegalText(const std::string& link) {
    if (!config) return;
    const PrivacyPopUpTexts& t = config->Texts(LanguageForDevice());
    // Any name but "url1" gets the privacy policy, which matches the fallback in OpenLink.
    bool agreement = link == "url1";
    legalPages = agreement ? t.UserAgreementPages : t.PrivacyPolicyPages;
    // Checked before the view is opened, so a language without pages leaves it as it was rather
    // than showing an empty one.
    if (legalPages.empty()) {
        engine::Log::Warning("VantoPrivacyPolicy -> the game has no text for that link");
        return;
    }
    SetText(LegalTitleText, Plain(agreement ? t.UserAgreementText : t.PrivacyPolicyText));
    SetText(LegalCloseText, Plain(t.CloseText));
    if (engine::SceneObject* legal = LegalView.Get()) legal->SetActive(true);
    ShowLegalPage(0);
}

void VantoPrivacyPolicy::ShowLegalPage(int page) {
    int last = static_cast<int>(legalPages.size()) - 1;
    // The inner max keeps the upper bound from being -1 when there are no pages, as clamp needs
    // its bounds in order. With three pages, a request for page 3 gives 2, shown as "3 / 3".
    legalPage = std::clamp(page, 0, std::max(last, 0));
    SetText(LegalBodyText, legalPages.empty() ? std::string() : Plain(legalPages[static_cast<size_t>(legalPage)]));
    // A single page needs no count, so the label is emptied; that also clears a count left by a
    // longer text.
    SetText(LegalPageText, last > 0 ? fmt::format("{} / {}", legalPage + 1, last + 1) : std::string());
    // An arrow that leads nowhere is not shown.
    if (engine::FlatButton* b = LegalPrevious.Get()) b->Owner().SetActive(legalPage > 0);
    if (engine::FlatButton* b = LegalNext.Get()) b->Owner().SetActive(legalPage < last);
}

// Stepping past either end is caught by the clamp in ShowLegalPage, which shows the same page
// again.
void VantoPrivacyPolicy::OnLegalNextClicked() { ShowLegalPage(legalPage + 1); }
void VantoPrivacyPolicy::OnLegalPreviousClicked() { ShowLegalPage(legalPage - 1); }

void VantoPrivacyPolicy::OnLegalCloseClicked() {
    if (engine::SceneObject* legal = LegalView.Get()) legal->SetActive(false);
}

// Asks about the whole hierarchy, so a view that is switched on under a hidden parent does not
// count as showing.
bool VantoPrivacyPolicy::LegalTextShowing() const { return LegalView.Get() && LegalView->ActiveInHierarchy(); }
std::string VantoPrivacyPolicy::LegalTitle() const { return LegalTitleText.Get() ? LegalTitleText->Text() : ""; }
std::string VantoPrivacyPolicy::LegalBody() const { return LegalBodyText.Get() ? LegalBodyText->Text() : ""; }

void VantoPrivacyPolicy::OnHyperLinkClicked(engine::Vec2 pixel) {
    const engine::FlatText* line = ContentText3.Get();
    // A point that hits no link, or a missing label, gives no name, and nothing opens.
    if (std::optional<std::string> link = line ? line->LinkAt(pixel) : std::nullopt) OpenLink(*link);
}

void VantoPrivacyPolicy::OnUserAgreeMentClicked() { OpenLink("url1"); }
void VantoPrivacyPolicy::OnPrivacyPolicyClicked() { OpenLink("url2"); }

float VantoPrivacyPolicy::ScaleForWidth(float width) {
    // The margin applies only below the full width: half of it gives 0.5 - 0.05 = 0.45, while the
    // full width gives 1.
    return width < PERFECT_SCREEN_WIDTH ? width / PERFECT_SCREEN_WIDTH - kScaleMargin : 1.0f;
}

void VantoPrivacyPolicy::OnFrame() {
    engine::FlatWidget* holder = Holder.Get();
    if (!holder) return;
    const engine::FlatCanvas* canvas = Owner().GetComponentInParent<engine::FlatCanvas>();
    // The canvas's own width is preferred; the screen's stands in when the pop-up has no canvas
    // above it. Measuring in every frame lets the scale follow a screen that gets narrower.
    float width = canvas ? canvas->ScreenRect().width : engine::Graphics::ScreenSize().x;
    if (width < PERFECT_SCREEN_WIDTH) holder->scale = ScaleForWidth(width);
}

engine::FlatSlider* VantoPrivacyPolicy::Slider() const { return AgeSlider.Get(); }
engine::FlatScrollList* VantoPrivacyPolicy::YearPicker() const { return YearScroll.Get(); }
bool VantoPrivacyPolicy::IsSetUp() const { return setUp; }
// Here and in the other text getters, a missing label reads as an empty string.
std::string VantoPrivacyPolicy::AgeLine() const { return ContentText1.Get() ? ContentText1->Text() : ""; }
std::string VantoPrivacyPolicy::ConsentLine() const { return ContentText3.Get() ? ContentText3->Text() : ""; }
std::string VantoPrivacyPolicy::Title() const { return TitleText.Get() ? TitleText->Text() : ""; }
bool VantoPrivacyPolicy::ToastShowing() const { return Toast.Get() && Toast->IsShowing(); }

void OpenHyperLink::Describe(engine::Type<OpenHyperLink>& type) { type.Base<engine::FlatWidget>(); }

// A release outside the widget is ignored, so a player can slide off a link to cancel. The point
// goes on to the pop-up above this widget, which works out which link it hit.
void OpenHyperLink::OnPointerUp(engine::Vec2 p, bool inside) {
    if (!inside) return;
    if (VantoPrivacyPolicy* popUp = Owner().GetComponentInParent<VantoPrivacyPolicy>()) popUp->OnHyperLinkClicked(p);
}
