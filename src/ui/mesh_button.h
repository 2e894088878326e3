#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/method_binding.h"
#include "engine/ui/pointer_target.h"
#include "foundation/media_types.h"

class FontRenderer;
class InventoryItem;

/// Every button of the interface: a fat rounded bar drawn as 3D meshes on its rectangle, a border bar behind it
/// and an optional icon on its face. A press pushes the face in and swaps the colours; letting go springs it back.
/// It clicks from the pointer, from its key, or from code, and it can flip a saved on/off setting by itself.
class RemoteFocusHandler;

class MeshButton final : public engine::PointerTarget {
public:
    static void Describe(engine::Type<MeshButton>& type);

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    /// The saved item named by `toggleInventoryItem`, or none.
    InventoryItem* inventoryItemToToggle();
    void SetInventoryItemToToggle(InventoryItem* item);
    /// Looks switched off: the toggle item holds the "off" value, or it was set so.
    bool isDisabled();
    void SetIsDisabled(bool value) { m_isDisabled = value; }
    /// Held down by the pointer that is still over it.
    bool isPressed() const { return isPointerDown && isPointerInside; }

    /// The press itself: ignored unless interactable; runs the listeners and flips the toggle item.
    void OnPressed();
    /// A key asks for a press; it comes at the game's next frame. Two keys within a tenth of a second press once.
    bool ActivateFromKey();
    /// Listeners that code adds; the authored ones are `onClick`.
    void AddClickListener(std::function<void()> listener) { clickListeners.push_back(std::move(listener)); }

    void OnPointerClick() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerEnter() override { isPointerInside = true; }
    void OnPointerExit() override { isPointerInside = false; }

    /// What was drawn last frame, for looking at in tests: press depth and colours.
    float drawnDepth() const { return lastDepth; }
    const engine::Color& drawnBodyColor() const { return lastBody; }
    const engine::Color& drawnBorderColor() const { return lastBorder; }
    const engine::Color& drawnContentColor() const { return lastContent; }

    std::vector<engine::MethodBinding> onClick;
    MeshAsset* icon = nullptr;
    MeshAsset* androidIcon = nullptr;
    float iconScale = 1.0f;             ///< In button units.
    float iconDistanceFromEdge = 0.0f;  ///< 0 centres the icon; otherwise button units in from that edge.
    bool recieveShadows = true;
    bool castShadowOnWorld = false;
    /// A picture that slides along the bar; the inverted one shows while the colours would swap.
    TextureAsset* scrollingTexture = nullptr;
    TextureAsset* scrollingTextureInverted = nullptr;
    engine::Color mainColor{0.0f, 0.0f, 0.0f, 0.0f};    ///< All zero: the shared button colour.
    engine::Color borderColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< All zero: the shared border colour.
    std::vector<engine::Ref<FontRenderer>> fontRenderers;
    std::string toggleInventoryItem;
    bool invertLookOfToggleButton = false;
    engine::Ref<engine::SceneObject> innerTransform;
    engine::Ref<engine::SceneObject> disabledInnerTransform;
    bool flashInvertColours = false;
    bool invertColours = false;
    std::string respondToKey;       ///< A key's name; Escape follows the game's own Escape rule.
    float collisionBorder = 0.25f;  ///< Margin between the rectangle and the drawn bar, local units.
    float zScale = 1.0f;
    bool dontDraw = false;
    /// The remote control's own answer for this button's object, when it is more than a button; set by the handler.
    RemoteFocusHandler* focusHandler = nullptr;
    /// 0..1: how far the remote control's focus frame has come up round this button.
    float TVmenuButtonInAmount = 0.0f;

    float pressedAmount = 0.0f;
    float timeSincePressed = 1.0f;  ///< Unscaled seconds.
    bool isPointerDown = false;
    bool isPointerInside = false;

private:
    void OnEnable() override;
    void OnAfterFrame() override;

    void AnimatePress(float dt, float previousTimeSincePressed);
    bool KeyWentDown() const;
    /// Returns whether the look is inverted.
    bool ChooseColors(float pushed, engine::Color& body, engine::Color& border, engine::Color& content);
    void ShowInnerContent(float depth);
    void Draw(float depth, float textureScroll, bool inverted, const engine::Color& body, const engine::Color& border);
    /// The remote control's focus: a glowing frame round the bar, grown by `TVmenuButtonInAmount`.
    void DrawFocusFrame(float dt);
    /// The bar's material, or its copy that lays the scrolling picture over the bar.
    MaterialAsset* BodyMaterial(MaterialAsset* plain, const TextureAsset* texture);

    bool m_interactable = true;
    bool m_isDisabled = false;
    InventoryItem* cachedItem = nullptr;
    std::string cachedItemName;
    std::vector<std::function<void()>> clickListeners;
    engine::MaterialPropertyBlock bodyBlock, borderBlock, contentBlock, focusBlock;
    std::unique_ptr<MaterialAsset> scrollingMaterial;
    MaterialAsset* scrollingMaterialFrom = nullptr;
    float lastDepth = 0.0f;
    engine::Color lastBody, lastBorder, lastContent;
    static inline float lastRespondedToKeyAtTime = -100.0f;
};
