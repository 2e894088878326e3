/*
 * Turns pointer clicks and key presses into button actions and draws the button anew each frame
 * from shared meshes. A click runs OnPressed at once, while a key goes through ActivateFromKey to
 * the Game. OnAfterFrame then advances the press, chooses the colours and hands both to the
 * drawing of bar, focus frame, icon and text. `timeSincePressed` links the two halves: input sets
 * it to zero, and AnimatePress reads it to move the face and play the sounds, so it has to be
 * advanced before that call.
 */
#include "ui/mesh_button.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/text/font_renderer.h"
#include "ui/tvos_input_module.h"

namespace {

constexpr float kPressTime = 0.1f;    // A press holds the face down this long, however short the click.
// A full push takes 1 / 20 = 0.05 seconds, half of kPressTime, so even a short click reaches the
// bottom at ordinary frame rates.
constexpr float kPressSpeed = 20.0f;  // Of the push, per second, in and out.
constexpr float kClickVolume = 0.5f;
constexpr float kKeySpacing = 0.1f;  // Seconds between two key presses that may both count.
constexpr float kUnitHeight = 2.5f;  // The button meshes are this many units high.
constexpr float kCapsWidth = 1.5f;   // Both caps together, in units.
constexpr float kPushDepth = 0.25f;  // Of a unit, fully pressed.
constexpr float kScrollSpeed = 0.25f;
constexpr float kTextureTiling = 0.6f;  // Repeats of the scrolling picture per unit of bar.
constexpr const char* kScrollingKeyword = "_SCROLLING_TEXTURE";
constexpr float kContentDepth = 0.375f;  // In front of the face: a quarter for the face, an eighth to stand off it.
constexpr float kIconLift = 0.01f;
constexpr float kFocusFrameSpeed = 6.0f;   // Of the focus frame coming up and going, per second.
constexpr float kFocusFrameGrowth = 0.4f;  // Of a unit round the bar, fully up.
constexpr float kFocusPulse = 0.15f;       // Of the frame's growth, breathing once a second.
// The focus frame glows white: it reads against every body colour of the menus, gold ones included.
constexpr engine::Color kFocusFrameColor{1.0f, 1.0f, 1.0f, 1.0f};

// Zero in all three channels means "not set" to ChooseColors, which then takes a default. Alpha is
// not looked at, so opaque black counts as not set too.
bool AllZero(const engine::Color& c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f; }

engine::Color Mid(const engine::Color& a, const engine::Color& b) { return engine::Color::Lerp(a, b, 0.5f); }

}  // namespace

// The strings are the registered names and need not equal the members: "interactable" stands for
// `m_interactable`.
void MeshButton::Describe(engine::Type<MeshButton>& type) {
    type.Base<engine::PointerTarget>()
        .Field("interactable", &MeshButton::m_interactable)
        .Field("onClick", &MeshButton::onClick)
        .Field("icon", &MeshButton::icon)
        .Field("androidIcon", &MeshButton::androidIcon)
        .Field("iconScale", &MeshButton::iconScale)
        .Field("iconDistanceFromEdge", &MeshButton::iconDistanceFromEdge)
        .Field("recieveShadows", &MeshButton::recieveShadows)
        .Field("castShadowOnWorld", &MeshButton::castShadowOnWorld)
        .Field("scrollingTexture", &MeshButton::scrollingTexture)
        .Field("scrollingTextureInverted", &MeshButton::scrollingTextureInverted)
        .Field("mainColor", &MeshButton::mainColor)
        .Field("borderColor", &MeshButton::borderColor)
        .Field("fontRenderers", &MeshButton::fontRenderers)
        .Field("toggleInventoryItem", &MeshButton::toggleInventoryItem)
        .Field("invertLookOfToggleButton", &MeshButton::invertLookOfToggleButton)
        .Field("innerTransform", &MeshButton::innerTransform)
        .Field("disabledInnerTransform", &MeshButton::disabledInnerTransform)
        .Field("flashInvertColours", &MeshButton::flashInvertColours)
        .Field("invertColours", &MeshButton::invertColours)
        .Field("respondToKey", &MeshButton::respondToKey)
        .Field("collisionBorder", &MeshButton::collisionBorder)
        .Field("zScale", &MeshButton::zScale)
        .Field("dontDraw", &MeshButton::dontDraw)
        .Method("OnPressed", &MeshButton::OnPressed);
}

// Looks the item up by name and keeps it until the name changes. A lookup that gave null is tried
// again at the next call, so an item that turns up later is still found.
InventoryItem* MeshButton::inventoryItemToToggle() {
    if (toggleInventoryItem.empty()) return nullptr;
    if (!cachedItem || cachedItemName != toggleInventoryItem) {
        cachedItem = Inventory::Instance().GetItem(toggleInventoryItem, 0);
        cachedItemName = toggleInventoryItem;
    }
    return cachedItem;
}

// Sets the pointer, the name and the cached name together; if the names differed, the next lookup
// would replace the item given here.
void MeshButton::SetInventoryItemToToggle(InventoryItem* item) {
    cachedItem = item;
    toggleInventoryItem = item ? item->Name() : std::string();
    cachedItemName = toggleInventoryItem;
}

// Decides the look and does not block presses, which is the job of `m_interactable`. Normally an
// item that is off looks disabled; with `invertLookOfToggleButton` set, one that is on does.
// `m_isDisabled` forces the disabled look in either case.
bool MeshButton::isDisabled() {
    if (InventoryItem* item = inventoryItemToToggle()) return item->Bool() == invertLookOfToggleButton || m_isDisabled;
    return m_isDisabled;
}

void MeshButton::OnPressed() {
    if (!m_interactable) return;
    timeSincePressed = 0.0f;
    // Listeners may destroy this button (a screen closing), so the toggle is read first and applied after.
    InventoryItem* item = inventoryItemToToggle();
    // Run from a copy, so a listener may add or remove listeners, or destroy the button, without
    // upsetting the second loop.
    std::vector<std::function<void()>> listeners = clickListeners;
    for (const engine::MethodBinding& binding : onClick) binding.Invoke();
    for (const auto& listener : listeners) listener();
    if (!item) return;
    // Read after the listeners have run, so they still see the old value and a change they make is
    // what gets flipped. Zero becomes 1 and any other value, such as 3, becomes 0.
    int32_t value = item->Value() == 0 ? 1 : 0;
    item->SetValue(value);
    if (item->Name() == "SFXVolume" || item->Name() == "MusicVolume")
        VantoCurrentAnalytics::customEventMetrics("Setting", {{item->Name(), value != 0 ? "on" : "off"}});
}

// Hands the button to the Game for its next update instead of pressing it here. Spacing is counted
// from the last accepted press: after one at 5.00, a press at 5.05 is refused and leaves the time
// alone, and one at 5.20 counts.
bool MeshButton::ActivateFromKey() {
    float now = Game::unscaledTime();
    if (now - lastRespondedToKeyAtTime <= kKeySpacing) return false;
    lastRespondedToKeyAtTime = now;
    if (Game* game = Game::Instance()) game->ActivateButtonNextUpdate(this);
    return true;
}

void MeshButton::OnPointerClick() { OnPressed(); }

void MeshButton::OnPointerDown() {
    if (m_interactable) isPointerDown = true;
}

// Clears the flag even when the button is not interactable, so one that was switched off while
// held does not stay held.
void MeshButton::OnPointerUp() { isPointerDown = false; }

void MeshButton::OnEnable() {
    PointerTarget::OnEnable();
    pressedAmount = 0.0f;
    // Any time past kPressTime means "released long ago". A button that was hidden in mid-press
    // thus comes back up, without the tail of the old press or its sound.
    timeSincePressed = 1.0f;
}

bool MeshButton::KeyWentDown() const {
    if (respondToKey.empty()) return false;
    // Escape is asked of the Game rather than read from the input directly. Other names go through
    // KeyFromName, and one it does not know counts as not pressed.
    if (respondToKey == "Escape") {
        Game* game = Game::Instance();
        return game && game->escapePressed();
    }
    auto key = engine::KeyFromName(respondToKey);
    return key && engine::Engine::Exists() && engine::Engine::Instance().GetInput().GetKeyDown(*key);
}

// `previous` is the press clock before this frame's step, and comparing it with the clock now
// finds the frame in which the limit is crossed. Going from 0.09 to 0.11 plays the up sound once.
// The amount moves by 20 * dt, or 0.4 in a frame of 0.02 seconds, and is clamped to 0 and 1.
void MeshButton::AnimatePress(float dt, float previous) {
    GlobalReferences* refs = GlobalReferences::Instance();
    if (timeSincePressed < kPressTime) {
        pressedAmount = std::min(1.0f, pressedAmount + kPressSpeed * dt);
        if (previous >= kPressTime && refs)
            MainCamera::PlaySound(refs->buttonDownSound, AudioMixerType::UI, kClickVolume);
    } else {
        pressedAmount = std::max(0.0f, pressedAmount - kPressSpeed * dt);
        if (previous < kPressTime && refs) MainCamera::PlaySound(refs->buttonUpSound, AudioMixerType::UI, kClickVolume);
    }
}

// Fills the three colours and returns whether the button has its inverted look, which Draw needs
// to pick the picture. Defaults are settled first, then the frozen look, then the swap, because
// the later steps work on the colours already chosen.
bool MeshButton::ChooseColors(float pushed, engine::Color& body, engine::Color& border, engine::Color& content) {
    GlobalReferences* refs = GlobalReferences::Instance();
    const bool disabled = isDisabled();
    engine::Color defaultBody = refs ? refs->defaultButtonColour : engine::Color{};
    engine::Color defaultBorder = refs ? refs->defaultButtonBorderColour : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    body = mainColor;
    // The disabled body colour is used just where no main colour is set; a button with its own
    // colour keeps it. The border differs: being disabled sends it back to the default even if one
    // is set.
    if (AllZero(mainColor)) body = disabled && refs ? refs->disabledButtonColour : defaultBody;
    border = AllZero(borderColor) || disabled ? defaultBorder : borderColor;
    content = border;
    // Inverted during the second half of each second: a time of 12.7 leaves 0.7 and flashes, 12.3
    // does not. Unscaled time keeps it going when game time is slowed.
    bool flash = m_interactable && flashInvertColours && std::fmod(Game::unscaledTime(), 1.0f) >= 0.5f;
    if (!m_interactable && !scrollingTexture) {
        // A plain button that cannot be pressed sits pushed in, its border and text faded towards its face.
        border = content = Mid(border, body);
        return false;
    }
    // Any push at all inverts, so the look lasts until the face is fully out again, a little
    // longer than the press itself.
    const bool inverted = invertColours || pushed > 0.0f || flash;
    // A button with a picture for its inverted look shows that picture instead of swapping its colours.
    if (inverted && !scrollingTextureInverted) {
        // After the swap the border holds the old body colour, and the content follows it to stand
        // out against the new face.
        std::swap(body, border);
        content = border;
    }
    // With an inverted picture the colours are not swapped, so the flash is shown by the border
    // instead: this colour in the plain half of the second, the usual one in the inverted half.
    if (scrollingTexture && scrollingTextureInverted && m_interactable && flashInvertColours && !inverted && refs)
        border = content = refs->flashingButtonBorderColor;
    return inverted;
}

// Moves the contents in z along with the face and leaves x and y as laid out. At a `zScale` of 1
// they sit at -0.375 at rest and at -0.125 fully pressed.
void MeshButton::ShowInnerContent(float depth) {
    auto place = [depth](engine::SceneObject* inner) {
        if (!inner) return;
        engine::Vec3 p = inner->LocalPosition();
        inner->SetLocalPosition({p.x, p.y, depth - kContentDepth});
    };
    place(innerTransform.Get());
    place(disabledInnerTransform.Get());
    // The two are exchanged just when both exist; a single one keeps whatever active state it has.
    if (innerTransform && disabledInnerTransform) {
        innerTransform->SetActive(m_interactable);
        disabledInnerTransform->SetActive(!m_interactable);
    }
}

// Returns the plain material for a blank face and a scrolling copy for a picture. The keyword is
// set on the copy because the plain material is shared. The copy is kept until another plain
// material comes in. Call it once GlobalReferences is known to exist, as Draw does, since the
// instance is used here unchecked.
MaterialAsset* MeshButton::BodyMaterial(MaterialAsset* plain, const TextureAsset* texture) {
    if (!plain || !texture || texture == GlobalReferences::Instance()->blankTexture) return plain;
    if (scrollingMaterialFrom != plain) {
        scrollingMaterial = plain->Copy();
        scrollingMaterial->EnableKeyword(kScrollingKeyword);
        scrollingMaterialFrom = plain;
    }
    return scrollingMaterial.get();
}

void MeshButton::Draw(float depth, float scroll, bool inverted, const engine::Color& body,
                      const engine::Color& border) {
    GlobalReferences* refs = GlobalReferences::Instance();
    if (dontDraw || !refs) return;
    const engine::Vec4 r = Rect();
    const float b = collisionBorder;
    // `u` is the scale that fits the meshes into the height inside the border, and `s` is the
    // width left between the caps. A rect of 8 by 3 with a border of 0.25 gives u = 1 and s = 8 -
    // 0.5 - 1.5 = 6, with the caps at -3 and 3. In a rect too narrow for a middle, `s` stops at 0.
    const float u = (r.w - 2.0f * b) / kUnitHeight;
    if (u <= 0.0f) return;
    const float s = std::max(0.0f, r.z - 2.0f * b - kCapsWidth * u);
    const float t = engine::Time::time * scroll;
    const float stretch = s / u;
    engine::Mat4 base = glm::translate(Owner().LocalToWorld(), engine::Vec3(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0.0f));
    const int layer = Owner().Layer();
    // In the world's light (the interface standing in the world) the interface's own material, which keeps its
    // colours at night; drawn over the world by the overlay camera, the plain one in the interface's look.
    MaterialAsset* material = GlobalReferences::GetDefaultMaterialForLayer(layer);
    TextureAsset* texture = inverted && scrollingTextureInverted ? scrollingTextureInverted
                            : scrollingTexture                   ? scrollingTexture
                                                                 : refs->blankTexture;
    MaterialAsset* bodyMaterial = BodyMaterial(material, texture);
    bodyBlock.Clear();
    bodyBlock.SetColor("_Color", body);
    bodyBlock.SetTexture("_MainTex", texture);
    borderBlock.Clear();
    borderBlock.SetColor("_Color", border);
    // The picture runs on from the middle into the right cap, half a middle's worth of repeats along.
    auto piece = [&](MeshAsset* mesh, float x, float z, float width, MaterialAsset* m,
                     engine::MaterialPropertyBlock& block, float tiling, float offset) {
        if (!mesh) return;
        block.SetVector("_MainTex_ST", {kTextureTiling * tiling, kTextureTiling, offset + t * 0.5f, t});
        engine::Mat4 at = glm::scale(glm::translate(base, engine::Vec3(x, 0.0f, z)), engine::Vec3(width, u, zScale));
        engine::Graphics::DrawMesh(mesh, at, m, layer, &block, true);
    };
    // With a stretch of 6 the middle carries 0.6 * 6 = 3.6 repeats and the right cap starts 1.8
    // along.
    const float rightCapOffset = kTextureTiling * 0.5f * stretch;
    piece(refs->UIButtonLeft, -s * 0.5f, depth, u, bodyMaterial, bodyBlock, 1.0f, 0.0f);
    // A touch wider than `s`, so that it overlaps the caps and leaves no gap at the joins.
    piece(refs->UIButtonMiddle, 0.0f, depth, s + 0.001f, bodyMaterial, bodyBlock, stretch, 0.0f);
    piece(refs->UIButtonRight, s * 0.5f, depth, u, bodyMaterial, bodyBlock, 1.0f, rightCapOffset);
    // A frozen button with a picture shows its bar alone.
    if (!m_interactable && scrollingTexture) return;
    // The border sinks half as far as the face, so a pressed face drops into its rim. It uses the
    // plain material, so a scrolling picture stays on the face.
    piece(refs->UIButtonBorderMiddle, 0.0f, depth * 0.5f, s + 0.001f, material, borderBlock, stretch, 0.0f);
    piece(refs->UIButtonBorderLeft, -s * 0.5f, depth * 0.5f, u, material, borderBlock, 1.0f, 0.0f);
    piece(refs->UIButtonBorderRight, s * 0.5f, depth * 0.5f, u, material, borderBlock, 1.0f, rightCapOffset);
}

void MeshButton::DrawFocusFrame(float dt) {
    const TVOSInputModule* remote = TVOSInputModule::current;
    const float target = remote && remote->selected() == this && m_interactable ? 1.0f : 0.0f;
    // Eases towards the target and stops exactly on it; a full change takes 1 / 6 of a second.
    // This runs before the returns below, so the amount stays current even while nothing is drawn.
    TVmenuButtonInAmount = target > TVmenuButtonInAmount
                               ? std::min(target, TVmenuButtonInAmount + kFocusFrameSpeed * dt)
                               : std::max(target, TVmenuButtonInAmount - kFocusFrameSpeed * dt);
    GlobalReferences* refs = GlobalReferences::Instance();
    if (TVmenuButtonInAmount <= 0.0f || dontDraw || !refs) return;
    const engine::Vec4 r = Rect();
    const float b = collisionBorder;
    const float u = (r.w - 2.0f * b) / kUnitHeight;
    if (u <= 0.0f) return;
    const float s = std::max(0.0f, r.z - 2.0f * b - kCapsWidth * u);
    // One breath per second of unscaled time. With the frame fully up, `grow` swings between 0.4 *
    // 0.85 = 0.34 and 0.4 * 1.15 = 0.46, so the frame stands 1.34 to 1.46 times as high as the
    // bar.
    const float breath = 1.0f + kFocusPulse * std::sin(Game::unscaledTime() * 6.2831853f);
    const float grow = kFocusFrameGrowth * TVmenuButtonInAmount * breath;
    const float frameU = u * (1.0f + grow);
    engine::Mat4 base = glm::translate(Owner().LocalToWorld(), engine::Vec3(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0.0f));
    MaterialAsset* material = GlobalReferences::GetDefaultMaterialForLayer(Owner().Layer());
    focusBlock.Clear();
    focusBlock.SetColor("_Color", kFocusFrameColor);
    focusBlock.SetTexture("_MainTex", refs->blankTexture);
    // Behind the bar, so that only its rim shows round the edge.
    const float z = kPushDepth * zScale;
    auto piece = [&](MeshAsset* mesh, float x, float width) {
        if (!mesh) return;
        engine::Mat4 at =
            glm::scale(glm::translate(base, engine::Vec3(x, 0.0f, z)), engine::Vec3(width, frameU, zScale));
        engine::Graphics::DrawMesh(mesh, at, material, Owner().Layer(), &focusBlock, false);
    };
    // The middle keeps its width and grows in height alone; the caps grow both ways from the same
    // centres, which carries the rim round the ends.
    piece(refs->UIButtonBorderMiddle, 0.0f, s + 0.001f);
    piece(refs->UIButtonBorderLeft, -s * 0.5f, frameU);
    piece(refs->UIButtonBorderRight, s * 0.5f, frameU);
}

void MeshButton::OnAfterFrame() {
    const float dt = Game::unscaledDeltaTime();
    MeshAsset* shownIcon = androidIcon ? androidIcon : icon;
    // Taken before the clock moves on, for AnimatePress to compare. The reset for a held button
    // comes after the addition, so holding keeps the clock at zero.
    const float previous = timeSincePressed;
    timeSincePressed += dt;
    if (isPressed()) timeSincePressed = 0.0f;
    if (m_interactable && KeyWentDown()) ActivateFromKey();
    AnimatePress(dt, previous);
    float pushed = pressedAmount;
    float scroll = kScrollSpeed;
    if (!m_interactable && scrollingTexture) {
        // A frozen picture stands still.
        scroll = 0.0f;
    } else if (!m_interactable) {
        // Holds the clock past kPressTime so that the next frame plays no press sound.
        // `pressedAmount` is left to run out by itself while the local `pushed` shows the face
        // fully in, so a button that is switched on again later comes up at once.
        timeSincePressed = 1.0f;
        pushed = 1.0f;
    }
    engine::Color body, border, content;
    const bool inverted = ChooseColors(pushed, body, border, content);
    const float depth = pushed * kPushDepth * zScale;
    // Recorded before any drawing, so these values are current even for a button with `dontDraw`
    // set.
    lastDepth = depth;
    lastBody = body;
    lastBorder = border;
    lastContent = content;
    ShowInnerContent(depth);
    Draw(depth, scroll, inverted, body, border);
    DrawFocusFrame(dt);
    // A button that cannot be pressed drops its icon if it has an `innerTransform`, whose contents
    // speak for it.
    if (shownIcon && !dontDraw && (m_interactable || !innerTransform)) {
        const engine::Vec4 r = Rect();
        const float u = (r.w - 2.0f * collisionBorder) / kUnitHeight;
        // The sign picks the side and the size is the distance inwards in units of `u`. With a
        // width of 8 and u = 1, a value of 1 puts the icon 3 right of the centre, -1 puts it 3
        // left, and 0 means the centre.
        float e = iconDistanceFromEdge == 0.0f
                      ? 0.0f
                      : std::copysign(1.0f, iconDistanceFromEdge) * r.z * 0.5f - u * iconDistanceFromEdge;
        contentBlock.Clear();
        contentBlock.SetColor("_Color", content);
        MaterialAsset* material = GlobalReferences::GetDefaultMaterialForLayer(Owner().Layer());
        engine::Mat4 m = glm::translate(Owner().LocalToWorld(),
                                        engine::Vec3(r.x + r.z * 0.5f + e, r.y + r.w * 0.5f, depth - kIconLift));
        m = glm::scale(m, engine::Vec3(u * iconScale, u * iconScale, zScale));
        engine::Graphics::DrawMesh(shownIcon, m, material, Owner().Layer(), &contentBlock, false);
        // A switch that is off says so on its icon, not only in its colour.
        GlobalReferences* refs = GlobalReferences::Instance();
        // The mark reuses the icon's matrix, so it lies exactly over it. The item test keeps it
        // off buttons that are disabled but switch nothing.
        if (refs && refs->UIButtonToggleOffMark && inventoryItemToToggle() && isDisabled())
            engine::Graphics::DrawMesh(refs->UIButtonToggleOffMark, m, material, Owner().Layer(), &contentBlock, false);
    }
    // Written each frame, outside the `dontDraw` test, so the labels follow flashes and presses
    // even when the bar itself is not drawn.
    for (const engine::Ref<FontRenderer>& text : fontRenderers)
        if (FontRenderer* f = text.Get()) f->color = content;
}
