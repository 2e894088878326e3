/*
 * Runs small menu and camera components inside a real engine and checks what they leave behind in
 * scales, property blocks, parents, text keys and textures. Each test builds its own scene,
 * attaches the component, then drives it with fixed-length frames or by switching objects on and
 * off. The avatar tests also need real time, because a loopback server answers their requests
 * while the engine keeps running frames. The translation table and language setting are static, so
 * the fixture that uses them clears them after each test.
 */
#include "ui/menu_effects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>
#include <thread>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/http_test_server.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "presentation/camera/main_camera.h"
#include "presentation/ui_camera.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/translations.h"

using http_testing::LoopbackServer;
using http_testing::Reply;

namespace {

// Each frame advances a fixed sixtieth of a second, so what a component does depends on the number
// of frames and not on the speed of the machine.
void Frames(engine::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame({1.0f / 60.0f, false});
}

TEST(BreathCode, SwellsAndShrinksBetweenItsSizesByItsStep) {
    engine::Engine engine;
    engine::SceneObject& button = engine.CurrentScene().CreateObject("Button");
    button.SetLocalScale(engine::Vec3(0.7f));
    BreathCode& breath = button.AddComponent<BreathCode>();
    // Both extremes start outside the expected 0.6 to 0.8 range, on the wrong side, so the first
    // sample replaces them.
    float low = 1.0f, high = 0.0f, previous = 0.7f;
    // At 0.005 a frame, a swing from 0.6 to 0.8 and back takes about 80 frames, so 200 frames pass
    // both turning points more than once.
    for (int step = 0; step < 200; ++step) {
        Frames(engine, 1);
        float x = button.LocalScale().x;
        // The absolute difference accepts either direction but demands a full step every frame,
        // including the frames where the motion turns round.
        EXPECT_NEAR(std::abs(x - previous), 0.005f, 1e-5f) << "step " << step;
        EXPECT_FLOAT_EQ(button.LocalScale().y, x);
        previous = x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // The turn may overshoot by one step: 0.0051 is the 0.005 step plus rounding. The check after
    // it makes sure the limit is actually reached, not merely approached.
    EXPECT_NEAR(high, 0.8f, 0.0051f);
    EXPECT_GE(high, 0.8f - 1e-4f);
    EXPECT_NEAR(low, 0.6f, 0.0051f);
    EXPECT_LE(low, 0.6f + 1e-4f);
    breath.isBreathType = false;
    Frames(engine, 5);
    EXPECT_FLOAT_EQ(button.LocalScale().x, previous) << "cleared, it stops where it is";
}

TEST(AnimationEvent, AClipEventPicksTheFlipBooksRow) {
    engine::Engine engine;
    engine::SceneObject& book = engine.CurrentScene().CreateObject("Book");
    auto& renderer = book.AddComponent<engine::MeshRenderer>();
    auto& flip = book.AddComponent<AnimationEvent>();
    flip.skinnedMeshRenderer = &renderer;
    auto clip = engine::MakeAsset<engine::AnimationClip>();
    clip->SetLength(0.1f);
    // The event sits at time zero, so a single frame is enough to fire it. Its float argument, 3,
    // is the row to show.
    clip->AddEvent({0.0f, "ShowString", "", 3.0f, 0});
    auto& animator = book.AddComponent<engine::Animator>();
    animator.AddState({"Flip", clip.get(), 1.0f, ""});
    animator.Play("Flip");
    Frames(engine, 1);
    const engine::Vec4* st = renderer.PropertyBlock().FindVector("_MainTex_ST");
    ASSERT_NE(st, nullptr);
    // The scale 0.03125 is 1/32, one row of 32, and the offset 0.09375 is 3/32, the start of row
    // 3. The x axis keeps its full width.
    EXPECT_EQ(*st, engine::Vec4(1.0f, 0.03125f, 0.0f, 0.09375f));
}

TEST(UICamera, DisablingTheRegisteredCameraLooksAnotherUpInTheScene) {
    engine::Engine engine;
    EXPECT_EQ(UICamera::Instance(), nullptr);
    engine::SceneObject& first = engine.CurrentScene().CreateObject("First");
    auto& firstCamera = first.AddComponent<engine::Camera>();
    first.AddComponent<UICamera>();
    engine::SceneObject& second = engine.CurrentScene().CreateObject("Second");
    auto& secondCamera = second.AddComponent<engine::Camera>();
    second.AddComponent<UICamera>();
    EXPECT_EQ(UICamera::Instance(), &secondCamera) << "the last one enabled";
    // The first camera is not enabled again here, so it can only become the instance through a
    // fresh lookup.
    second.SetActive(false);
    EXPECT_EQ(UICamera::Instance(), &firstCamera);
    EXPECT_EQ(UICamera::InstanceTransform(), &first);
    // With both objects inactive the lookup has to pass over them and give null, although their
    // components still exist.
    first.SetActive(false);
    EXPECT_EQ(UICamera::Instance(), nullptr);
}

TEST(GetMainCamera, BindsACanvasToTheGameCameraAtOneUnitInFront) {
    engine::Engine engine;
    engine::SceneObject& camera = engine.CurrentScene().CreateObject("Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<MainCamera>();
    engine::SceneObject& canvas = engine.CurrentScene().CreateObject("Canvas");
    // Starting away from the expected place shows that binding sets the local position rather than
    // keeping the old one.
    canvas.SetLocalPosition({5.0f, 5.0f, 5.0f});
    canvas.AddComponent<SizeCanvasToAspectRatio>();
    canvas.AddComponent<GetMainCamera>();
    engine::SceneObject& loose = engine.CurrentScene().CreateObject("NotACanvas");
    loose.AddComponent<GetMainCamera>();
    Frames(engine, 1);
    EXPECT_EQ(canvas.Parent(), &camera);
    EXPECT_EQ(canvas.LocalPosition(), engine::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NE(loose.Parent(), &camera) << "an object without a canvas is left alone";
}

class RandomStringTest : public testing::Test {
protected:
    void SetUp() override {
        // The getter reads the field on each call, so a test can change the language at any time.
        // The setter ignores what it is given.
        Translations::SetLanguageSetting([this] { return language; }, [](int) {});
    }
    // The getter captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override {
        Translations::SetInstance(nullptr);
        Translations::SetLanguageSetting(nullptr, nullptr);
    }

    int language = static_cast<int>(Translations::SupportedLanguage::French);
};

TEST_F(RandomStringTest, PicksOnlyPhrasesTranslatedInTheCurrentLanguage) {
    auto table = engine::MakeAsset<Translations>();
    table->translationKeys = {"CharacterUpsell_A", "CharacterUpsell_B", "CharacterUpsell_C", "Other"};
    // There is one entry for each supported language, so the language number can be used directly
    // as an index. The strings run parallel to the four keys above.
    for (int i = 0; i < static_cast<int>(Translations::SupportedLanguage::Count); ++i)
        table->languages.push_back({false, std::string(Translations::LanguageName(i)), "", "", {"a", "b", "c", "o"}});
    auto& french = table->languages[static_cast<size_t>(language)].strings;
    // Only the first phrase qualifies: the second is empty, the third carries the untranslated
    // marker, and the last belongs to a key with another prefix.
    french = {"Essaie-le", "", "Untranslated French CharacterUpsell_C", "Autre"};
    Translations::SetInstance(table.get());

    engine::Engine engine;
    engine::SceneObject& panel = engine.CurrentScene().CreateObject("Upsell");
    engine::SceneObject& label = engine.CurrentScene().CreateObject("Label", &panel);
    auto& text = label.AddComponent<FontRenderer>();
    // The panel is off before the component is added, so each later activation is one enable and
    // one pick.
    panel.SetActive(false);
    auto& random = panel.AddComponent<RandomStringOnEnable>();
    std::set<std::string> picked;
    // One pick could land on the right phrase by luck; forty make a wrong candidate show up.
    for (int i = 0; i < 40; ++i) {
        panel.SetActive(true);
        picked.insert(text.translationKey.Key());
        panel.SetActive(false);
    }
    EXPECT_EQ(picked, std::set<std::string>{"CharacterUpsell_A"});

    // The label still holds the phrase from the loop, so this also shows that an old key is
    // cleared.
    random.keyMustStartWith = "Nothing_";
    panel.SetActive(true);
    EXPECT_FALSE(text.translationKey.HasKey()) << "with no phrase the text is empty";
}

/// A 2 x 2 PNG, or a header claiming a size no avatar has.
std::string Png(int side) {
    engine::Image image(2, 2);
    image.Fill(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    std::filesystem::path file = std::filesystem::temp_directory_path() / "avatar_test.png";
    engine::WritePng(file, image);
    std::string bytes = engine::ReadWholeFile(file).value_or("");
    // A PNG stores its width at byte 16 and its height at byte 20, four bytes each with the
    // highest first. For 60000 the bytes are 00 00 EA 60, while the pixel data stays that of the
    // small image.
    if (side != 2)
        for (int at : {16, 20}) {
            bytes[static_cast<size_t>(at)] = static_cast<char>((side >> 24) & 0xff);
            bytes[static_cast<size_t>(at) + 1] = static_cast<char>((side >> 16) & 0xff);
            bytes[static_cast<size_t>(at) + 2] = static_cast<char>((side >> 8) & 0xff);
            bytes[static_cast<size_t>(at) + 3] = static_cast<char>(side & 0xff);
        }
    return bytes;
}

class SocialAvatarTest : public testing::Test {
protected:
    SocialAvatarTest() {
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Avatar");
        auto& renderer = o.AddComponent<engine::MeshRenderer>();
        renderer.SetMaterial(&authored);
        // The texture is in place before the icon is added, so it is there to be taken as the
        // default picture.
        authored.SetTexture("_MainTex", &fallback);
        icon = &o.AddComponent<SocialAvatarIcon>();
    }
    /// Frames until every request has been answered.
    void Settle() {
        // The wait is bounded, so a request that never finishes ends in a failed check instead of
        // a hang. The frame comes before the count is read, so that a newly set address has had
        // its chance to start a request.
        for (int i = 0; i < 500; ++i) {
            Frames(engine, 1);
            if (engine.Web().Pending() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more frame lets the icon act on an answer that arrived last.
        Frames(engine, 1);
    }

    // Before the engine, so that they outlive the scene that points at them.
    engine::Material authored;
    engine::Texture fallback;
    engine::Engine engine;
    SocialAvatarIcon* icon = nullptr;
};

TEST_F(SocialAvatarTest, ShowsTheNewestPictureAndFetchesEachAddressOnce) {
    LoopbackServer server([](const http_testing::ReceivedRequest& r) {
        // The delay holds this answer back until the icon has moved on to another address.
        if (r.path == "/slow.png") std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return Reply::Answer(200, Png(2));
    });
    EXPECT_EQ(icon->Shown(), &fallback) << "the picture it was authored with is the default";
    icon->avatarURL = server.Url("/a.png");
    Frames(engine, 1);
    Settle();
    ASSERT_NE(icon->Shown(), &fallback);
    EXPECT_EQ(icon->Shown()->Width(), 2);
    icon->avatarURL = server.Url("/a.png");
    Settle();
    EXPECT_EQ(server.Requests().size(), 1u) << "the same address twice is fetched once";

    icon->avatarURL = server.Url("/slow.png");
    // This frame sends the slow request before the address is replaced; without it only the second
    // address would be fetched.
    Frames(engine, 1);
    icon->avatarURL = server.Url("/b.png");
    Frames(engine, 1);
    Settle();
    engine::Texture* newest = icon->Shown();
    Settle();
    EXPECT_EQ(icon->Shown(), newest) << "the slow answer for the old address is dropped";
    // One request each for a.png, slow.png and b.png.
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(SocialAvatarTest, OnlyWebAddressesAndSmallPicturesAreShown) {
    LoopbackServer server([](const http_testing::ReceivedRequest& r) {
        // Three ways to fail: a picture claiming to be 60000 pixels a side, an error status, and a
        // successful answer that is not an image.
        if (r.path == "/huge.png") return Reply::Answer(200, Png(60000));
        if (r.path == "/missing.png") return Reply::Answer(404, "");
        return Reply::Answer(200, "<html>not a picture</html>");
    });
    const char* paths[] = {"/huge.png", "/page.html", "/missing.png"};
    for (const char* path : paths) {
        icon->avatarURL = server.Url(path);
        Frames(engine, 1);
        Settle();
        EXPECT_EQ(icon->Shown(), &fallback) << path;
    }
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "javascript:alert(1)"}) {
        icon->avatarURL = address;
        Frames(engine, 1);
        // The count is read straight after the frame, when an accepted address would have a
        // request under way.
        EXPECT_EQ(engine.Web().Pending(), 0u) << address << " is never fetched";
        EXPECT_EQ(icon->Shown(), &fallback);
    }
    EXPECT_EQ(server.Requests().size(), 3u);
}

}  // namespace
