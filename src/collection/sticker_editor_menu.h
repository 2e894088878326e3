#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class BoxCollider;
class MeshRenderer;
}  // namespace engine
namespace gameplay {
class BiPed;
class CharacterRigidbody;
}  // namespace gameplay
class CanvasRect;
class NumericCounter;
class RadialImage;

/// The sticker editor: the figure from the character screen dances in a white room, the player pokes and drags its
/// body parts with a finger (or the mouse), and the record button captures a three-second sticker that loops. Walls
/// stand just outside the square the sticker shows, so a dragged figure stays in the picture. Two seconds of count
/// down come first, while the figure's parts remember how they moved; over the clip's last half second they are
/// pulled back into that motion, so the last frame meets the first.
///
/// Recording goes through the gameplay recorder, which the game forces on while `shouldBeRecording` holds.
class StickerEditorMenu final : public engine::Component {
public:
    /// A point of a body part that a finger can take hold of.
    struct GrabbablePoint {
        static void Describe(engine::Type<GrabbablePoint>& type);
        std::string bodyName;
        /// Inside the part's mesh bounds: 0 the lowest corner, 1 the highest, per axis.
        engine::Vec3 relativeBodyPosition{0.5f};
    };

    /// A finger being followed, and what it holds.
    struct GrabbyTouch {
        int touchId = 0;
        engine::Vec3 startTouchPos3D{0.0f};
        engine::Vec2 startTouch2D{0.0f};
        engine::Vec3 localGrabPoint{0.0f};                                ///< In the held part's own frame.
        engine::Ref<gameplay::CharacterRigidbody> characterBodyDragging;  ///< Empty: the finger steers the gaze.
        float startDistanceAlongRay = 2.0f;
    };

    /// A finger as the editor reads it; the empty touch is at (0, 0) with id -1.
    struct Touch {
        engine::Vec2 position{0.0f};
        int id = -1;
    };

    static void Describe(engine::Type<StickerEditorMenu>& type);
    /// The game's sticker editor, or nullptr.
    static StickerEditorMenu* Instance();
    /// There is a figure to pose: the game has an editor and the character screen's figure stands.
    static bool CanOpen();

    /// The record button: the count down begins, and recording `recordPrewarmTime` from now.
    void StartRecording();
    /// Back to the character screen, once the recording time is over; ignored before.
    void BackPressed();
    /// Closes the finished sticker, kept or not.
    void ConfirmRecording(bool accept);

    bool shouldBeRecording() const;
    bool makeBodiesKinematic() const;
    float danceAmount() const;
    engine::Vec3 desiredCameraPosition() const;
    engine::Vec3 desiredCameraLookat() const;

    /// The followed finger of that id, or nullptr.
    const GrabbyTouch* GetTouch(int touchId) const;
    /// That finger while it is down this frame; the empty touch otherwise.
    static Touch GetHeldTouch(int id);
    /// Starts following a finger that touched down at `screenPoint`: it takes the nearest grabbable point on the
    /// screen within a fifth of the screen's shorter side, or, with none, steers the figure's gaze.
    void CheckNewTouch(engine::Vec2 screenPoint, int fingerId);

    /// Where a wall goes for the screen edge from viewport point `a` to `b` of the sticker's square.
    void PlaceColliderOnPlane(engine::Ref<engine::BoxCollider>& collider, engine::Vec2 a, engine::Vec2 b);

    // Tuning.
    float recordPrewarmTime = 2.0f;
    float recordTime = 3.0f;
    float grabForce = 800.0f;   ///< Newtons per unit of pull.
    float maxGrabForce = 0.5f;  ///< The longest pull, in units.
    float grabFriction = 0.7f;  ///< A held part keeps this much of its speed each physics step.
    engine::Vec3 cameraOffset{0.0f};
    std::vector<GrabbablePoint> grabbablePoints;

    // State.
    float startedRecordingAtUnscaledTime = -10.0f;
    bool hasStartedRecording = false;
    bool isProcessingTriggered = false;
    std::vector<GrabbyTouch> currentTouches;
    engine::Ref<engine::BoxCollider> leftCollider, topCollider, rightCollider;

    // Authored interface.
    engine::Ref<engine::MeshRenderer> playbackTexture;
    engine::Ref<NumericCounter> countdown;
    engine::Ref<RadialImage> radialCountdown;
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<CanvasRect> buttonCanvasOffset;
    engine::Ref<engine::Animator> animator;

private:
    void OnFrame() override;
    void OnPhysicsStep() override;

    void ShowPlayback(float now);
    void SlideInterface(float menuAmount);
    void CountDown(float now);
    void FollowProcessing();
    void PlaceWalls();
    void DisableWalls();
    void StoreOrCloseTheLoop(gameplay::BiPed& figure, float now);
    void PullTouches(gameplay::BiPed* figure);
};
