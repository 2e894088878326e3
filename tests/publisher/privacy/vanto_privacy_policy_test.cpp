/*
 * Runs the age and consent prompt inside a real engine with the shipped assets and checks what the
 * player sees, what is stored and what is logged. The fixture sets up the engine, shows the
 * prompt, steps frames and records the age, the opened links and the logged events. Tests fill the
 * store and the settings before the prompt is shown, because these decide whether it appears and
 * in which layout. They then call the prompt's own handlers and read its texts and the records
 * back. Tests of plain rules, such as markup, scale and language, call static functions and need
 * no prompt.
 */
#include "publisher/privacy/vanto_privacy_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include "app/app_registry.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/platform/http_test_server.h"
#include "engine/platform/links.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/platform_test_support.h"
#include "engine/platform/store.h"
#include "engine/render/graphics.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "publisher/bridges/publisher_settings.h"
#include "ui/text/pcf_flat_font.h"
#include "ui/text/pcf_font.h"
#include "ui/text/translations.h"

namespace {

/// An engine with the shipped prompt templates, as a first start finds it.
struct PromptScene {
    // A number is stored as the layout before the prompt is shown. An empty layout leaves the key
    // out of the store, so the prompt has to settle its layout by itself.
    explicit PromptScene(std::optional<int> layout = 0) {
        app::RegisterAllTypes();
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        engine::FlatCanvas::SetFont(std::make_shared<PCFFlatFont>(PCFFont::Instance()));
        // The opener is static state but holds a pointer to this scene, so the destructor has to
        // take it out again.
        engine::Links::SetOpener([this](const std::string& url) { opened.push_back(url); });
        if (layout) engine.Store().SetInt("PrivacyDialogUI", *layout);
        // Only "logEvent" calls with exactly two arguments are kept, and of those only the second,
        // the JSON text. Other native calls pass unrecorded.
        engine.Bridge().SetCallObserver([this](std::string_view c, std::string_view m, const engine::NativeArgs& a) {
            if (m == "logEvent" && a.size() == 2) logged.push_back(std::get<std::string>(a[1]));
            (void)c;
        });
    }
    // The body runs before the members are destroyed, so no link can reach the "opened" list once
    // it is gone. Clearing the settings keeps one test's hosts from deciding the layout or the
    // links of the next.
    ~PromptScene() {
        engine::Links::SetOpener(nullptr);
        PublisherSettings::Clear();
    }
    void Show() {
        // The age stays empty until the prompt calls back. An empty value therefore means that
        // nothing was agreed, while a reported 0 would still count as an answer.
        VantoPrivacyPolicy::ShowPrivacyPopUp([this](int a) { age = a; });
        // With a stored layout the tests expect the prompt to be set up once these two frames have
        // run.
        Frames(2);
    }
    // Scrolling to a far cell takes a while: the picker moves at its own speed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({1.0f / 60.0f, false});
    }
    // Needs a live pop-up, since it dereferences the current one. Once the player has agreed and a
    // frame has run there is none, and tests must ask Current() instead.
    VantoPrivacyPolicy& PopUp() { return *VantoPrivacyPolicy::Current(); }

    engine::Engine engine;
    std::optional<int> age;
    std::vector<std::string> opened, logged;
};

}  // namespace

TEST(VantoPrivacyPolicy, AStoredAnswerIsGivenAtOnceAndNothingIsShown) {
    PromptScene s;
    s.engine.Store().SetInt("PrivacyPopUpShown", 1);
    s.engine.Store().SetFloat("UserAge", 14.0f);
    // No frame is run after this call, so the stored age has to be reported before it returns.
    VantoPrivacyPolicy::ShowPrivacyPopUp([&](int a) { s.age = a; });
    EXPECT_EQ(s.age, 14);
    EXPECT_EQ(VantoPrivacyPolicy::Current(), nullptr);
    EXPECT_EQ(s.engine.CurrentScene().Find("VantoPrivacyPolicyCanvas"), nullptr);
}

// Only a damaged save holds an age no player could have agreed to; it counts as no age, the most careful answer.
TEST(VantoPrivacyPolicy, AStoredAgeNoPlayerCouldHaveGivenCountsAsNone) {
    const float kInfinity = std::numeric_limits<float>::infinity();
    // Fractions are cut off, not rounded: 29.9 gives 29, and 0.5 gives 0, which is the same as no
    // age. The highest age kept is 122; 123 already counts as none.
    const struct {
        float stored;
        int age;
    } cases[] = {
        {1e30f, 0}, {-1e30f, 0}, {kInfinity, 0}, {-kInfinity, 0}, {std::nanf(""), 0}, {-3.0f, 0},
        {0.5f, 0},  {123.0f, 0}, {1.0f, 1},      {29.9f, 29},     {122.0f, 122},
    };
    for (const auto& [stored, age] : cases) {
        // Each row gets its own scene, so the age starts empty and an answer from the row before
        // cannot pass for this one.
        PromptScene s;
        s.engine.Store().SetInt("PrivacyPopUpShown", 1);
        s.engine.Store().SetFloat("UserAge", stored);
        VantoPrivacyPolicy::ShowPrivacyPopUp([&](int a) { s.age = a; });
        EXPECT_EQ(s.age, age) << stored;
    }
}

TEST(VantoPrivacyPolicy, TheSliderLayoutStoresTheAgreedAgeAndReportsItsConsentFlags) {
    PromptScene s(0);
    s.Show();
    ASSERT_TRUE(s.PopUp().IsSetUp());
    EXPECT_EQ(VantoPrivacyPolicy::OptionValue(), -1);
    EXPECT_EQ(s.PopUp().AgeLine(), "0 years old");
    // Agreeing with the slider still at 0 must only raise the toast. The checks after it make sure
    // that neither the callback nor the store was touched, or the prompt would not come back at
    // the next start.
    s.PopUp().OnAgreeButtonClicked();
    EXPECT_TRUE(s.PopUp().ToastShowing()) << "no age chosen yet";
    EXPECT_FALSE(s.age);
    EXPECT_FALSE(s.engine.Store().Has("PrivacyPopUpShown"));

    // The slider rounds to the nearest year, so 15.6 becomes 16. This differs from a stored age,
    // which is cut off.
    s.PopUp().Slider()->SetValue(15.6f);
    EXPECT_EQ(s.PopUp().AgeLine(), "<b>16</b> years old") << "whole years";
    s.PopUp().OnAgreeButtonClicked();
    // The callback, the store and the log are all checked before another frame runs, so one press
    // has to do all three at once.
    EXPECT_EQ(s.age, 16);
    EXPECT_EQ(s.engine.Store().GetInt("PrivacyPopUpShown"), 1);
    EXPECT_EQ(s.engine.Store().GetFloat("UserAge"), 16.0f);
    // Every value in the event is a string, the flags included. Age 16 in this layout gives gdpr
    // "True" and ccpa "False"; the year picker test agrees to 14 and gets the reverse.
    EXPECT_EQ(s.logged, std::vector<std::string>{
                            R"({"ui_option":"0","player_age":"16","coppa":"False","gdpr":"True","ccpa":"False"})"});
    // The pop-up is given one more frame to go away before the check.
    s.Frames(1);
    EXPECT_EQ(VantoPrivacyPolicy::Current(), nullptr) << "the holder goes with its pop-up";
}

// Cell n stands for the year 1900 + n, and the age is 2022 minus that year. Cell 108 is 2008 and
// gives 14; cell 91 is 1991 and gives 31. Cells 0 and 123 are the "--" cells at the two ends.
TEST(VantoPrivacyPolicy, TheYearPickerCountsFromTwentyTwentyTwoAndItsEmptyCellsChooseNothing) {
    PromptScene s(1);
    s.Show();
    ASSERT_TRUE(s.PopUp().IsSetUp());
    EXPECT_EQ(s.PopUp().AgeLine(), "?");
    EXPECT_EQ(s.PopUp().Title(), "What year were you born?");
    engine::FlatScrollList* picker = s.PopUp().YearPicker();
    // With the hint still over it, a tap on cell 92 goes back to the start: 1990 to 1992 on view, 1991 chosen.
    s.PopUp().OnYearCellTapped(92);
    s.Seconds(4);
    EXPECT_EQ(picker->Position(), 90.0f);
    EXPECT_EQ(s.PopUp().AgeValue(), 31);
    s.PopUp().OnYearCellTapped(108);
    s.Seconds(4);
    // The position is the first cell on view, and the chosen one is the middle of three. Position
    // 107 shows cells 107 to 109 and chooses 108.
    EXPECT_EQ(picker->Position(), 107.0f);
    EXPECT_EQ(s.PopUp().AgeLine(), "<b>2008</b> ");
    EXPECT_EQ(s.PopUp().AgeValue(), 14);
    for (int cell : {0, 123}) {
        s.PopUp().OnYearCellTapped(cell);
        // The empty cell is tried both as a tap and as a direct change of value. Neither may
        // replace the 14 chosen before.
        s.PopUp().OnAgeChanged(static_cast<float>(cell));
        s.Seconds(4);
        EXPECT_EQ(s.PopUp().AgeValue(), 14) << "a \"--\" cell, " << cell;
    }
    s.PopUp().OnYearCellTapped(122);
    s.Seconds(4);
    EXPECT_EQ(s.PopUp().AgeValue(), 0) << "born in the year ages count from";
    // Cell 122 is a real year, 2022, but it gives the age 0. Agreeing is refused just as it is
    // when nothing has been chosen.
    s.PopUp().OnAgreeButtonClicked();
    EXPECT_FALSE(s.age) << "an age of 0 cannot be agreed to";
    s.PopUp().OnYearCellTapped(108);
    s.Seconds(4);
    s.PopUp().OnAgreeButtonClicked();
    EXPECT_EQ(s.age, 14);
    // The logged option is not the stored layout number: layout 1 is logged as "2", while the
    // slider, layout 0, is logged as "0".
    EXPECT_EQ(s.logged.back(), R"({"ui_option":"2","player_age":"14","coppa":"False","gdpr":"False","ccpa":"True"})");
}

TEST(VantoPrivacyPolicy, WithNoHostTheLayoutIsTheSliderAtOnceAndRemembered) {
    // Neither a layout nor a settings file is given, so there is no configuration host to ask.
    PromptScene s(std::nullopt);
    s.Show();
    ASSERT_NE(VantoPrivacyPolicy::Current(), nullptr);
    EXPECT_TRUE(s.PopUp().IsSetUp());
    // The default of -1 tells a missing key from the slider's stored 0.
    EXPECT_EQ(s.engine.Store().GetInt("PrivacyDialogUI", -1), 0);
}

TEST(VantoPrivacyPolicy, ShowsWithinThreeSecondsWhenTheConfigurationServiceNeverAnswers) {
    http_testing::LoopbackServer server([](const http_testing::ReceivedRequest&) {
        return http_testing::Reply::Of(http_testing::Reply::Kind::Silence);
    });
    platform_testing::TempFolder folder;
    std::string host = server.Url();
    host.pop_back();
    std::ofstream(folder / "settings.json") << R"({"hosts": {"configuration": ")" << host << R"("}})";
    // The settings have to be loaded before the prompt is shown. Without a configuration host the
    // slider would come up at once, as in the test above, and no wait would be measured.
    PublisherSettings::Load(folder / "settings.json");
    PromptScene s(std::nullopt);
    auto started = std::chrono::steady_clock::now();
    s.Show();
    // The loop waits in real time, sleeping between frames. Its limit of 5 seconds lies above the
    // 3 allowed below, so a prompt that comes late fails the time check and one that never comes
    // cannot hang the test.
    while (!s.PopUp().IsSetUp() && std::chrono::steady_clock::now() < started + std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        s.Frames(1);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(s.PopUp().IsSetUp());
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(s.engine.Store().GetInt("PrivacyDialogUI", -1), 0) << "a service that does not answer gives the slider";
}

TEST(VantoPrivacyPolicy, TheLinksOpenThePublishersPagesInThePlayersLanguage) {
    PromptScene s(0);
    s.Show();
    s.PopUp().OnUserAgreeMentClicked();
    EXPECT_TRUE(s.opened.empty()) << "no legal host, no page: the game's own text shows instead";
    // Closes the game's own text, which the click without a host has opened, before the links are
    // tried again.
    s.PopUp().OnLegalCloseClicked();
    platform_testing::TempFolder folder;
    std::ofstream(folder / "settings.json") << R"({"hosts": {"legal": "https://legal.test/"}})";
    // The prompt is already open when the host appears. The next click must use it, so the address
    // is looked up at the click and not when the prompt is built.
    PublisherSettings::Load(folder / "settings.json");
    s.PopUp().OnUserAgreeMentClicked();
    s.PopUp().OnPrivacyPolicyClicked();
    // The host in the settings ends with a slash, and the addresses must still have just one
    // before the path. The order is that of the two clicks.
    EXPECT_EQ(s.opened, (std::vector<std::string>{
                            "https://legal.test/terms-of-service/android/com.qorvex.wendlejinks/en",
                            "https://legal.test/privacy/android/com.qorvex.wendlejinks/en",
                        }));
}

// With no address for a link, the game's own user agreement or privacy notice shows over the prompt, a page at a
// time, through the card's own buttons; closing it leaves the prompt as it was.
TEST(VantoPrivacyPolicy, WithNoAddressALinkShowsTheGamesOwnTextAPageAtATime) {
    PromptScene s(0);
    s.Show();
    VantoPrivacyPolicy& p = s.PopUp();
    auto* config = engine::Resources::Load<PrivacyPopUpConfig>("PrivacyPopUpConfig");
    // Takes the texts of the same language the prompt chooses, so the comparisons hold whatever
    // locale the test machine has.
    const PrivacyPopUpTexts& t = config->Texts(VantoPrivacyPolicy::LanguageForDevice());
    engine::SceneObject& card = p.Owner();
    // Looks a button up by its path below the card. A wrong path throws with its name, so the test
    // fails with a message instead of dereferencing null.
    auto button = [&](const char* path) -> engine::FlatButton& {
        engine::SceneObject* o = card.Find(path);
        if (!o || !o->GetComponent<engine::FlatButton>()) throw std::runtime_error(std::string("no button ") + path);
        return *o->GetComponent<engine::FlatButton>();
    };
    const struct {
        const char* link;
        const std::string& title;
        const std::vector<std::string>& pages;
    } links[] = {{"url1", t.UserAgreementText, t.UserAgreementPages},
                 {"url2", t.PrivacyPolicyText, t.PrivacyPolicyPages}};
    for (const auto& [link, title, pages] : links) {
        // The walk below goes one page forward and one back, and reads pages[1] on the way, so it
        // needs at least two pages.
        ASSERT_GE(pages.size(), 2u) << link;
        if (std::string(link) == "url1")
            p.OnUserAgreeMentClicked();
        else
            p.OnPrivacyPolicyClicked();
        s.Frames(1);
        EXPECT_TRUE(s.opened.empty()) << link;
        ASSERT_TRUE(p.LegalTextShowing()) << link;
        EXPECT_EQ(p.LegalTitle(), title) << link;
        EXPECT_EQ(p.LegalBody(), pages[0]) << link;
        EXPECT_FALSE(card.Find("Holder/Legal/Previous")->ActiveSelf()) << link << ": nothing before the first page";
        button("Holder/Legal/Next").Click();
        // Pages count from 0, so one step forward from the first page gives 1.
        EXPECT_EQ(p.LegalPage(), 1) << link;
        EXPECT_EQ(p.LegalBody(), pages[1]) << link;
        // On page 1 the Next button stays only if a third page exists. With exactly two pages it
        // must be hidden.
        EXPECT_EQ(card.Find("Holder/Legal/Next")->ActiveSelf(), pages.size() > 2) << link;
        button("Holder/Legal/Previous").Click();
        EXPECT_EQ(p.LegalBody(), pages[0]) << link;
        button("Holder/Legal/Close").Click();
        EXPECT_FALSE(p.LegalTextShowing()) << link;
        EXPECT_TRUE(card.Find("Holder")->ActiveInHierarchy()) << link << ": the prompt is still there to agree to";
    }
    EXPECT_FALSE(s.age) << "reading the texts agrees to nothing";
}

// Every language has both texts and the word to close them, and every page fits the card as it is drawn on a tall
// and on a wide screen, whose pixel sizes round the font differently.
TEST(VantoPrivacyPolicy, EveryLanguagesOwnTextsFitTheirPage) {
    PromptScene s(0);
    s.Show();
    auto* config = engine::Resources::Load<PrivacyPopUpConfig>("PrivacyPopUpConfig");
    engine::SceneObject* bodyObject = s.PopUp().Owner().Find("Holder/Legal/Body");
    ASSERT_NE(bodyObject, nullptr);
    engine::FlatText& body = *bodyObject->GetComponent<engine::FlatText>();
    // The panel has to be open for its body to be drawn. Which of the two texts opens it does not
    // matter, because the loop puts each page in by hand.
    s.PopUp().ShowLegalText("url1");  // The text lays itself out as it is drawn.
    for (engine::Vec2 screen : {engine::Vec2(540, 960), engine::Vec2(960, 540)}) {
        engine::Graphics::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // Gives the card frames at the new screen size before the body's height is compared with
        // its box.
        s.Frames(2);
        const std::string where =
            std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        // The languages are walked as numbers, which relies on the enum running from 0 to
        // kLanguageCount - 1 without gaps.
        for (int i = 0; i < PrivacyPopUpConfig::kLanguageCount; ++i) {
            const PrivacyPopUpTexts& t = config->Texts(static_cast<PrivacyPopUpConfig::Language>(i));
            EXPECT_FALSE(t.CloseText.empty()) << i;
            EXPECT_FALSE(t.UserAgreementPages.empty()) << i;
            EXPECT_FALSE(t.PrivacyPolicyPages.empty()) << i;
            for (const auto* pages : {&t.UserAgreementPages, &t.PrivacyPolicyPages})
                for (const std::string& page : *pages) {
                    EXPECT_FALSE(page.empty()) << i;
                    body.SetText(page);
                    // The drawn height belongs to the last drawing, so each page needs a frame of
                    // its own before it is measured.
                    s.Frames(1);
                    // A body that was not drawn would have the height 0 and pass the fit check
                    // below, so this has to be ruled out first.
                    EXPECT_GT(body.DrawnHeight(), 0.0f) << where << " " << i << ": " << page;
                    EXPECT_LE(body.DrawnHeight(), body.Rect().height) << where << " " << i << ": " << page;
                }
        }
    }
}

TEST(VantoPrivacyPolicy, TheConsentLineMakesLinksOfItsTwoNames) {
    PrivacyPopUpTexts t;
    t.LabelText2 = "Read the Terms and the Policy now.";
    t.UserAgreementText = "Terms";
    t.PrivacyPolicyText = "Policy";
    EXPECT_EQ(VantoPrivacyPolicy::ConsentMarkup(t, ""),
              R"(Read the <link="url1"><u>Terms</u></link> and the <link="url2"><u>Policy</u></link> now.)");
    // With a colour given, each stretch of plain text gets its own colour tag and the links stay
    // outside of them. With an empty colour no colour tag is written at all.
    EXPECT_EQ(VantoPrivacyPolicy::ConsentMarkup(t, "#102030ff"),
              R"(<color=#102030ff>Read the </color><link="url1"><u>Terms</u></link><color=#102030ff> and the </color>)"
              R"(<link="url2"><u>Policy</u></link><color=#102030ff> now.</color>)");
    t.LabelText2 = "Nothing <b>here</b>";
    // Only "<" is replaced, and ">" stays as it is. The expected text is split into several
    // literals because a raw string does not read \x escapes, and because a "b" right after \x9c
    // would be taken as one more hex digit.
    EXPECT_EQ(VantoPrivacyPolicy::ConsentMarkup(t, ""),
              "Nothing \xef\xbc\x9c"
              R"(b>here)"
              "\xef\xbc\x9c"
              R"(/b><link="url1"><u>Terms</u></link><link="url2"><u>Policy</u></link>)")
        << "no name in it: the whole line, then the two links; its own angle brackets are no markup";
}

TEST(VantoPrivacyPolicy, ScalesToNarrowScreensOnly) {
    // Below a width of 1000 the rows follow width / 1000 - 0.05: 720 gives 0.67 and 999 gives
    // 0.949. At 1000 the scale jumps to 1 and stays there for wider screens.
    const struct {
        float width, scale;
    } cases[] = {{720, 0.67f}, {540, 0.49f}, {999, 0.949f}, {1000, 1.0f}, {1920, 1.0f}};
    for (const auto& [width, scale] : cases)
        EXPECT_NEAR(VantoPrivacyPolicy::ScaleForWidth(width), scale, 1e-5f) << width;
}

TEST(VantoPrivacyPolicy, EveryLanguageHoldsItsLinkNamesInOrder) {
    // There is no scene here, so the types and the asset folder have to be set up by hand before
    // the configuration is loaded.
    app::RegisterAllTypes();
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    auto* config = engine::Resources::Load<PrivacyPopUpConfig>("PrivacyPopUpConfig");
    ASSERT_NE(config, nullptr);
    for (int i = 0; i < PrivacyPopUpConfig::kLanguageCount; ++i) {
        const PrivacyPopUpTexts& t = config->Texts(static_cast<PrivacyPopUpConfig::Language>(i));
        size_t agreement = t.LabelText2.find(t.UserAgreementText);
        ASSERT_NE(agreement, std::string::npos) << i;
        // The search starts behind the agreement's name, so a policy name that stands only before
        // it does not count. A line without its names would get both links added at its end
        // instead of inside the sentence.
        EXPECT_NE(t.LabelText2.find(t.PrivacyPolicyText, agreement + t.UserAgreementText.size()), std::string::npos)
            << i;
        for (const std::string* text :
             {&t.TitleText, &t.TitleTextYear, &t.AgeText, &t.LabelText1, &t.ButtonText, &t.AgeWarningText})
            EXPECT_FALSE(text->empty()) << i;
    }
}

TEST(VantoPrivacyPolicy, SpeaksTheDevicesLanguageOrEnglish) {
    using L = PrivacyPopUpConfig::Language;
    // The region decides only for Chinese, where zh_CN and zh_TW give different languages. An
    // encoding such as ".UTF-8" is ignored, and a language without texts, or the bare "C" locale,
    // falls back to English.
    const struct {
        const char* locale;
        L language;
    } cases[] = {
        {"de_DE.UTF-8", L::German}, {"es_ES", L::Spanish},
        {"fr_FR", L::French},       {"it_IT", L::Italian},
        {"ja_JP", L::Japanese},     {"ko_KR", L::Korean},
        {"pt_BR", L::Portuguese},   {"ru_RU", L::Russian},
        {"zh_CN", L::Chinese},      {"zh_TW", L::ChineseTraditional},
        {"tr_TR", L::English},      {"id_ID", L::English},
        {"C", L::English},
    };
    for (const auto& [locale, language] : cases) {
        Translations::SetDeviceLocale(locale);
        EXPECT_EQ(VantoPrivacyPolicy::LanguageForDevice(), language) << locale;
    }
    // The device locale is static and would outlast this test, so the "C" of the last row is not
    // left in place.
    Translations::SetDeviceLocale("");
}
