#include "ui/menu_effects.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/platform/http.h"
#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "game/world/global_references.h"
#include "presentation/camera/main_camera.h"
#include "ui/main_buttons.h"
#include "ui/named_ui_element.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/translations.h"

namespace {

constexpr float kRowHeight = 1.0f / AnimationEvent::kRows;
constexpr float kBackingAlpha = 0.75f;  // The dark backing never hides the menu behind it completely.
constexpr float kCanvasPlaneDistance = 1.0f;
constexpr const char* kProcessingElement = "ProcessingState";
constexpr const char* kMainTexture = "_MainTex";

// A profile picture is small. Anything bigger is not one, and must not make us decode a huge image.
constexpr size_t kMaxAvatarBytes = size_t{2} << 20;
constexpr int kMaxAvatarSide = 1024;
constexpr float kAvatarTimeoutSeconds = 15.0f;
constexpr size_t kPngHeaderBytes = 24;  // The signature and the IHDR chunk's width and height.

bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

/// Only the web's own schemes: a profile could name a local file or any other protocol.
bool IsWebAddress(const std::string& url) {
    return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

// Puts four bytes together, highest first, as PNG stores its numbers: 00 00 04 00 gives 4 * 256 =
// 1024. There is no bounds check here, so the caller must know that `at + 3` lies inside `bytes`.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    auto b = [&bytes, at](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

/// A PNG whose header claims a size we are willing to decode.
bool LooksLikeASmallPng(const std::string& bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The length test comes first because the reads below reach byte 23. Comparing 8 bytes leaves
    // out the literal's terminating zero.
    if (bytes.size() < kPngHeaderBytes || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20. A side of 1024 passes; 0 and 1025 do not.
    uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
    return width > 0 && height > 0 && width <= kMaxAvatarSide && height <= kMaxAvatarSide;
}

}  // namespace

void AnimationEvent::Describe(engine::Type<AnimationEvent>& type) {
    type.Field("skinnedMeshRenderer", &AnimationEvent::skinnedMeshRenderer)
        .Method("ShowString", &AnimationEvent::ShowString);
}

// Scales the texture to one row's height and offsets it by whole rows: row 3 gives 3 / 32 =
// 0.09375. The value is not rounded, so 2.5 would show halves of two rows. It goes into the
// property block, which leaves the material as it is.
void AnimationEvent::ShowString(float value) {
    engine::Log::Info("AnimationTest :{}", value);
    if (engine::MeshRenderer* renderer = skinnedMeshRenderer.Get())
        renderer->PropertyBlock().SetVector("_MainTex_ST", {1.0f, kRowHeight, 0.0f, value * kRowHeight});
}

void BreathCode::Describe(engine::Type<BreathCode>& type) {
    type.Field("isBreathType", &BreathCode::isBreathType)
        .Field("scaleMax", &BreathCode::scaleMax)
        .Field("scaleMin", &BreathCode::scaleMin)
        .Field("speed", &BreathCode::speed);
}

// The x scale stands for all three axes. `turn` has to be remembered because a scale between the
// limits does not tell the direction. Limits are tested before the move, so the scale may pass one
// by up to a step; from 0.6 to 0.8 at 0.005 takes about 40 steps.
void BreathCode::OnPhysicsStep() {
    if (!isBreathType) return;
    float x = Owner().LocalScale().x;
    if (x >= scaleMax && !turn)
        turn = true;
    else if (x <= scaleMin)
        turn = false;
    x += turn ? -speed : speed;
    Owner().SetLocalScale(engine::Vec3(x));
}

void GetMainCamera::OnStart() {
    // Acts just on an object that also carries the canvas sizing component. Without that or a
    // camera, the object stays where the scene placed it.
    if (!GetComponent<SizeCanvasToAspectRatio>()) return;
    engine::SceneObject* camera = MainCamera::InstanceTransform();
    if (!camera) return;
    Owner().SetParent(camera, false);
    // Set after the new parent, since local position and rotation are measured from it.
    Owner().SetLocalPosition(engine::math::kForward * kCanvasPlaneDistance);
    Owner().SetLocalRotation(engine::math::Identity());
}

void ProcessingIcon::Describe(engine::Type<ProcessingIcon>& type) {
    type.Field("speed", &ProcessingIcon::speed).Field("darkBacking", &ProcessingIcon::darkBacking);
}

void ProcessingIcon::OnAfterFrame() {
    // The angle is worked out from the clock instead of being added up, so frame rate does not
    // change the speed: at speed 1, a menu time of 0.25 gives 90 degrees.
    Owner().SetLocalEuler({0.0f, 0.0f, speed * FontRenderer::MenuTime() * 360.0f});
    engine::MeshRenderer* backing = darkBacking.Get();
    MainButtons* menu = MainButtons::Instance();
    if (!backing || !menu) return;
    // Without the element (the menu has none yet) the backing stays clear.
    float visibility = 0.0f;
    for (const MainButtons::ButtonState& state : menu->buttonTransforms())
        if (NamedUIElement* element = state.namedUIElement.Get();
            element && element->Owner().Name() == kProcessingElement)
            visibility = state.visibility;
    engine::Material* material = backing->GetMaterial();
    // The tint comes from the material and just its alpha is replaced; a visibility of 0.5 gives
    // 0.375. Writing to the property block keeps the material's own alpha intact.
    engine::Color c = material ? material->GetColor("_Color") : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    c.a = kBackingAlpha * visibility;
    backing->PropertyBlock().SetColor("_Color", c);
}

void RandomStringOnEnable::Describe(engine::Type<RandomStringOnEnable>& type) {
    type.Field("keyMustStartWith", &RandomStringOnEnable::keyMustStartWith);
}

// Gathers the matching keys afresh at each enabling, so a change of language counts from the next
// one.
void RandomStringOnEnable::OnEnable() {
    std::vector<const std::string*> keys;
    if (Translations* table = Translations::Instance()) {
        int language = Translations::currentLanguage();
        for (int i = 0; i < table->NumTranslations(); ++i) {
            const std::string* key = table->GetTranslationKey(i);
            if (key && key->starts_with(keyMustStartWith) && table->IsTranslated(i, language)) keys.push_back(key);
        }
    }
    FontRenderer* text = Owner().GetComponentInChildren<FontRenderer>(true);
    if (!text) return;
    // With no table or no matching key the reference is emptied, so an earlier phrase does not
    // linger.
    if (keys.empty()) {
        text->translationKey = TranslationReference();
        return;
    }
    // The pick is used directly as an index, which relies on the upper bound being excluded.
    int pick = engine::Random::Range(0, static_cast<int32_t>(keys.size()));
    text->translationKey = TranslationReference(*keys[static_cast<size_t>(pick)], false);
}

void SocialAvatarIcon::Describe(engine::Type<SocialAvatarIcon>& type) {
    type.Field("avatarURL", &SocialAvatarIcon::avatarURL)
        .Field("target", &SocialAvatarIcon::target)
        .Field("defaultSprite", &SocialAvatarIcon::defaultSprite)
        .Method("GetWWWTexture", &SocialAvatarIcon::GetWWWTexture);
}

void SocialAvatarIcon::OnCreate() {
    if (!target) {
        target = GetComponent<engine::MeshRenderer>();
        if (!target) target = &Owner().AddComponent<engine::MeshRenderer>();
    }
    // The default picture is taken from the authored material before the copy replaces it.
    // `authoredMaterial` is kept for OnDestroy to put back. With no material, Show just records
    // the texture.
    if (engine::Material* m = target->GetMaterial()) {
        if (!defaultSprite) defaultSprite = m->GetTexture(kMainTexture);
        authoredMaterial = m;
        material = m->Copy();
        target->SetMaterial(material.get());
    }
    shown = defaultSprite;
}

void SocialAvatarIcon::OnFrame() {
    if (avatarURL == hasAttemptedForURL) return;
    // Noted before anything is tried, so a failed download is not repeated every frame. Going back
    // to an earlier address does fetch it again.
    hasAttemptedForURL = avatarURL;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (avatarURL == LocalPlayerKey) {
        Show(refs ? refs->DefaultLocalPlayerIcon : defaultSprite);
    } else if (avatarURL == OpponentPlayerKey) {
        Show(refs ? refs->DefaultOpponentPlayerIcon : defaultSprite);
    } else {
        Show(defaultSprite);
        if (!avatarURL.empty()) GetWWWTexture(avatarURL);
    }
}

void SocialAvatarIcon::OnDestroy() {
    // The renderer may outlive this component; it must not keep drawing with the copy that goes with it.
    if (engine::MeshRenderer* renderer = target.Get(); renderer && material) renderer->SetMaterial(authoredMaterial);
}

void SocialAvatarIcon::Show(engine::Texture* texture) {
    shown = texture;
    if (material) material->SetTexture(kMainTexture, texture);
}

void SocialAvatarIcon::GetWWWTexture(const std::string& url) {
    if (!target || !engine::Engine::Exists()) return;
    if (!IsWebAddress(url)) {
        engine::Log::Warning("SocialAvatarIcon -> not a web address, the default picture stays");
        return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kAvatarTimeoutSeconds;
    request.maxAnswerBytes = kMaxAvatarBytes;
    // The callback holds a weak reference, so it does not keep `alive` going. Once the component
    // is gone the lock fails and `this` is not touched.
    std::weak_ptr<bool> stillHere = alive;
    engine::Engine::Instance().Web().Send(std::move(request),
                                          [this, stillHere, url](const engine::HttpResponse& response) {
                                              if (stillHere.lock()) Downloaded(url, response);
                                          });
}

void SocialAvatarIcon::Downloaded(const std::string& url, const engine::HttpResponse& response) {
    // A newer address was asked for meanwhile: only its picture may show.
    if (hasAttemptedForURL != url) return;
    // Anything outside 200 to 299 counts as a failure, even if the server did answer.
    if (!response.Answered() || response.status < 200 || response.status >= 300) {
        engine::Log::Warning("SocialAvatarIcon -> {}", response.error.empty() ? "the download failed" : response.error);
        return;
    }
    if (!LooksLikeASmallPng(response.body)) {
        Show(defaultSprite);
        return;
    }
    try {
        // The header check covers just the first 24 bytes; a body that is damaged further on can
        // still throw here, and then the default picture is shown.
        engine::Image image = engine::ReadPng(response.body, "avatar");
        downloaded = engine::MakeAsset<engine::Texture>(std::move(image));
        Show(downloaded.get());
    } catch (const std::exception&) {
        Show(defaultSprite);
    }
}
