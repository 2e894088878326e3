#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "presentation/lighting_settings.h"
#include "ui/arrow_state.h"

class CanvasRect;
class FontRenderer;
class MeshButton;
class World;

/// The world select screen: a carousel of the worlds, each a little model of itself standing in front of the
/// menu camera, with its title, its place in the list, what it is about (or what unlocks it), a play button and
/// arrows. The player drags or flings it, taps the left or right quarter of the screen, and it always settles on
/// one world. Playing saves the world and starts a new run in it. The game controller calls `UpdateMenu` every
/// frame, telling it whether the activity runs and the turntable's arrow scale; the camera and the lighting read
/// its view and its blended look.
///
/// Positions along the carousel are in world slots: `listPosition` is the offset of the carousel from the
/// selected world, and one slot is `distanceBetweenWorlds()` units along +x. The camera looks along -z, so +x is
/// the screen's left and the next world waits on the right.
class WorldSelectMenu final : public engine::Component {
public:
    static void Describe(engine::Type<WorldSelectMenu>& type);

    /// ln 0.9: a coasting carousel keeps nine tenths of its speed every 1/120 s.
    static constexpr float frictionLog = -0.105360515f;
    static constexpr float e = 2.7182817f;
    /// The value of `switchToWorld` that asks for nothing.
    static constexpr int32_t kNoWorld = 9999;

    /// The frame. While `activityRunning` the activity world joins the carousel as its last entry; the arrows are
    /// drawn at `arrowScale`.
    void UpdateMenu(bool activityRunning, float arrowScale);
    /// Plays the selected world, when it may be played.
    void AcceptWorld();
    /// Told after a world is accepted and its run reloaded (the live events start their run there).
    static inline void (*worldAccepted)() = nullptr;
    /// One world further to the left (-1) or the right (+1) of where the carousel would stop.
    void ScrollInDirection(int32_t direction);
    void StartQuickMatch();
    /// Selects world `value` at the next frame.
    void switchWorld(int32_t value);
    /// Leaves the screen for wherever it was opened from.
    void BackoutFromMenu();

    /// The look of the selected world, blended towards its neighbour as the carousel moves; false when neither
    /// world has a weather to take it from.
    bool lightingState(LightingState& out) const;
    static float GetFrictionForDt(float friction);

    engine::Vec3 origin() const;
    engine::Vec3 desiredCameraPosition() const { return origin() + cameraPositionOffset; }
    engine::Vec3 desiredCameraLookat() const { return origin() + cameraLookatOffset; }
    /// Spacing of the models: wider on a landscape screen, which shows more of the row.
    float distanceBetweenWorlds() const;
    /// How many worlds the carousel holds: the six, and the activity world while it runs.
    int32_t WorldCount() const;
    /// The world at a carousel index, clamped to the table; nullptr without worlds.
    static World* WorldAt(int32_t index);

    // Motion model: f is the frame time in 1/120 s.
    /// Where a coasting carousel comes to rest.
    static float StopPosition(float listPosition, float velocity) { return listPosition - velocity / frictionLog; }
    /// The speed that ends a coast exactly on `target`.
    static float VelocityToReach(float listPosition, float target) { return (listPosition - target) * frictionLog; }
    /// One coasting step of f.
    static void Coast(float& listPosition, float& velocity, float f);
    /// The world (relative to the selected one) that a released carousel goes to: a drag keeps where it would
    /// stop, unless that is where it began, when a fast enough fling still moves one; a tap in an outer quarter of
    /// the screen (`screenX` a fraction of its width) moves one that way.
    static int32_t ReleaseTarget(float listPosition, float velocity, bool wasDrag, float screenX, float aspect,
                                 float minVelocityThreshold);

    engine::Vec3 cameraPositionOffset{0.0f, 1.9f, 6.0f};
    engine::Vec3 cameraLookatOffset{0.0f, 0.9f, 0.0f};
    bool enterGameWhenWorldIsLoaded = false;
    int32_t switchToWorld = kNoWorld;  ///< A world type to glide to when the menu next opens; 9999 none.
    engine::Ref<engine::SceneObject> challengesPrepareCanvas;
    engine::Ref<engine::SceneObject> uiCanvas;
    engine::Ref<CanvasRect> topOffset;
    engine::Ref<CanvasRect> bottomOffset;
    engine::Ref<CanvasRect> worldInfoContainer;
    engine::Ref<CanvasRect> bottomInfo;
    engine::Ref<FontRenderer> worldTitleText;
    engine::Ref<FontRenderer> worldCounterText;
    engine::Ref<FontRenderer> worldInfoText;
    engine::Ref<FontRenderer> worldToGoText;
    engine::Ref<MeshButton> playButton;
    engine::Ref<MeshButton> quickMatchButton;
    engine::Ref<engine::SceneObject> leftArrowPos;
    engine::Ref<engine::SceneObject> rightArrowPos;
    ArrowState leftSetArrowState, rightSetArrowState;
    float m_distanceBetweenWorlds = 4.0f;  ///< Units between two models on a portrait screen.
    engine::Vec3 infoContainerUIOffset{0.0f};
    float minVelocityThreshold = 0.2f;  ///< Slots per 1/120 s: a fling this fast leaves the world it began on.

    // The carousel's state, public for the screen's tests.
    bool inputWasOn = false;
    bool inputTaken = false;
    engine::Vec3 startTouchPos{0.0f};  ///< x: the pointer on the carousel, in slots, when the hold began.
    float listPositionWhenTouchingStarted = 0.0f;
    float listPosition = 0.0f;
    bool lastMoveWasFromDrag = false;
    float totalMouseMoveDistance = 0.0f;  ///< Screen fractions.
    engine::Vec2 previousMousePosition{0.0f};
    bool isSwitchWorld = false;
    int32_t switchWorldIndex = 0;
    int32_t switchWorldUnlock = 0;  ///< Worlds still to glide towards a newly unlocked one.
    float velocity = 0.0f;          ///< Slots per 1/120 s.
    std::array<float, 4> velocities{};
    bool hideMenuButtons = true;
    int32_t currentSelectedWorld = 0;  ///< Index in the world table.

private:
    struct Blends {
        float models = 0.0f, ui = 0.0f, bottom = 0.0f;
    };
    Blends InAmounts();
    float BottomInAmount(float ui);
    void ResetSelectionOnOpen();
    void ShowCanvases(float ui);
    void PlaceOnPath();
    void SlidePanels(float bottom, float ui);
    /// The pointer's place along the carousel, in slots, for a screen x fraction.
    float PointerSlot(float screenX) const;
    /// The hold, the drag and the release; answers whether the carousel is held.
    bool FollowPointer(float ui);
    void DragTo(float p, float f);
    void Release(float screenX);
    void GlideToUnlocked(float ui, float f);
    bool StepSelection();
    void ReportActivityArrival();
    void UpdateCounter(float ui, bool changed);
    void EaseInfoOffset();
    void DrawModels(float models);
    void DrawModel(int32_t index, float slots, float rise);
    void ShowSelectedWorld(float models);
    void DrawArrows(float screenX, bool held);
    void PlaceInfo();

    bool m_activityRunning = false;  ///< As the controller told this frame.
    float m_arrowScale = 1.0f;
    std::vector<MeshAsset*> minimapMeshes;  ///< Per world of the table, loaded on first use.
    bool minimapsLoaded = false;
};
