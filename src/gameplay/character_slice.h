#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Material;
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace engine

namespace gameplay {

class BiPed;
class CharacterRigidbody;
struct FigureModel;
struct FigureNode;

class CharacterSlice;

/// The base of an object worn at one of a model's attachment points (a part named "Attachment_<name>"): the slice
/// hands itself to it when it puts it on. Objects that care which figure wears them, a badge say, take it.
class CharacterAttachement : public engine::Component {
public:
    static void Describe(engine::Type<CharacterAttachement>& type);
    virtual void SetParentSlice(CharacterSlice& /*slice*/) {}
    /// The slice is going away, before its objects are: forget it.
    virtual void ClearParentSlice() {}
};

/// Who a figure is; it decides its physics layer, its input and what it may die of.
enum class CharacterType { MainPlayer = 0, Bystander = 1, Chaser = 2, ChallengeOpponent = 3 };

/// A third of a figure (legs, body or head), flattened into jointed bodies under one scene object of its own. Not a
/// component: its owner drives it every frame and every physics step.
class CharacterSlice {
public:
    using Type = collection::CharacterSliceProperties::Type;

    /// One drawn part of the slice and, for each of its material slots, 1 + the index of the slot's material in the
    /// slice's `defaultMaterials`; the first 0 ends the list. Slots past the eighth keep what they have.
    struct CharacterMeshRenderer {
        static constexpr int MaxMaterialCount = 8;
        engine::Ref<engine::MeshRenderer> renderer;
        std::array<int16_t, MaxMaterialCount> materials{};
        int MaterialCount() const;
    };

    CharacterSlice(const collection::CharacterSliceProperties& properties, Type type);
    virtual ~CharacterSlice();
    CharacterSlice(const CharacterSlice&) = delete;
    CharacterSlice& operator=(const CharacterSlice&) = delete;

    /// Builds the bodies from `model` under a new scene object, at rest relative to the base pose (P, R).
    void Create(engine::Scene& scene, const FigureModel& model, const std::string& characterName,
                const engine::Vec3& basePosition, const engine::Quat& baseRotation);
    /// Removes the slice's object with its bodies; the slice is never built again.
    virtual void Destroy();

    virtual void SliceCreated() {}
    virtual void NewBodyAdded(CharacterRigidbody& body) = 0;
    /// A part of the model that is drawn but is no body has been hung on the body above it.
    virtual void DecorationAdded(engine::SceneObject&) {}
    /// The seam upkeep; the legs' own per-frame work is the biped's.
    virtual void FrameUpdate();
    /// One physics step, with the one button as the figure's owner read it for this step; only the legs walk by it.
    virtual void PhysicsStep(bool /*buttonHeld*/) {}
    /// The materials of the moment, then kinematic while the figure is not live; dead mass and joints once it
    /// has fallen.
    void UpdateBodyProperties();
    /// Gives every renderer the look of the moment: greyed while locked, flying back with the level, faded under
    /// the menus, red just after a burn or a catch.
    void UpdateMaterial();
    const std::vector<CharacterMeshRenderer>& renderers() const { return rendererList; }
    const std::vector<engine::Material*>& defaultMaterials() const { return materialList; }

    // The looks, one copy per source material for the program's life. Fade-out and red copies are shared by every
    // slice drawn with the source, which writes its own values into them as it draws.
    static engine::Material* GetGreyVersionOfMaterial(engine::Material* source);
    static engine::Material* GetFlybackVersionOfMaterial(engine::Material* source);
    static engine::Material* GetFadeoutVersionOfMaterial(engine::Material* source);
    static engine::Material* GetSeeThroughVersionOfMaterial(engine::Material* source);
    static engine::Material* GetRedVersionOfMaterial(engine::Material* source);
    /// How far the red of a fallen figure has faded back, 0 pure red to 1 its own colours, as the green and blue of
    /// its red copies; -1 once the red is gone. A burn's red fades over a second and a half, a catch's over half a
    /// second; both start a little way in, so that the first frame is already pink. Whatever it wears follows it.
    /// Reads what a slice of `model` would wear for the character `characterName`, so that making it later reads
    /// no file.
    static void LoadWorn(const FigureModel& model, const std::string& characterName);
    static float BurnRedFade(float secondsSinceBurn);
    static float CaughtRedFade(float secondsSinceCatch);

    CharacterRigidbody* FindBody(const std::string& name) const;
    CharacterRigidbody* baseBody() const;
    const std::vector<engine::Ref<CharacterRigidbody>>& bodies() const { return bodyList; }
    engine::SceneObject* gameObject() const;
    Type type() const { return sliceType; }
    /// The legs of this figure.
    virtual BiPed* biPed() const { return forcedBiPedConnection; }
    CharacterSlice* GetMatchingSlice(Type t) const;
    /// The physics layer of the slice's objects: `overrideLayer` when set, else the one of its character type.
    int PhysicsLayer() const;

    void Move(const engine::Vec3& offset);
    void Rebase(const engine::Vec3& basePosition, const engine::Quat& baseRotation);
    const engine::Vec3& currentBasePosition() const { return basePosition; }
    const engine::Quat& currentBaseRotation() const { return baseRotation; }
    /// Turns the slice's base rotation, which already holds the old offset, to hold `offset` instead.
    void SetRotationOffset(const engine::Quat& offset);
    bool isBystander() const { return characterType == CharacterType::Bystander; }
    bool isChaser() const { return characterType == CharacterType::Chaser; }
    bool isChallengeOpponent() const { return characterType == CharacterType::ChallengeOpponent; }

    const collection::CharacterSliceProperties& properties;
    CharacterType characterType = CharacterType::MainPlayer;
    int overrideLayer = -1;  ///< A physics layer for all of the slice's objects, when 0 or more.
    bool beFemale = false;
    BiPed* forcedBiPedConnection = nullptr;
    float zoomedInAmount = 1.0f;                            ///< 0..1; the seams are jointed only at exactly 1.
    CharacterRigidbody* connectFromBody = nullptr;          ///< Jointed to the slice below.
    CharacterRigidbody* connectChildrenWithBody = nullptr;  ///< The slice above is jointed to this.
    engine::Quat rotationOffset = engine::math::Identity();
    /// Holds the slice still where it stands: every body kinematic, as a figure not yet live is. Its owner skips
    /// its physics steps meanwhile.
    bool resting = false;

protected:
    /// Joins `connectFromBody` to the slice below when both are fully in, and parts them otherwise.
    void KeepSeamJointed();

private:
    void AddBody(engine::SceneObject& node, const FigureNode& source, CharacterRigidbody* parent, int layer);
    void AddDecoration(CharacterRigidbody& above, const FigureNode& source);
    void AddAttachment(CharacterRigidbody& above, const FigureNode& point, const std::string& characterName);
    void AddRenderer(engine::SceneObject& node, const FigureNode& source);
    engine::Material* GetAlternateMaterialToUse(engine::Material* source) const;
    void ExcludeCollisionsWithin();
    void ReleaseAttachments();

    Type sliceType;
    engine::Ref<engine::SceneObject> root;
    bool destroyed = false;
    std::vector<engine::Ref<CharacterRigidbody>> bodyList;
    std::vector<CharacterMeshRenderer> rendererList;
    std::vector<engine::Ref<CharacterAttachement>> attachments;  ///< Told when the slice goes.
    std::vector<engine::Material*> materialList;
    std::vector<engine::Material*> alternates;  ///< Reused by every material update.
    engine::Vec3 basePosition{0.0f};
    engine::Quat baseRotation = engine::math::Identity();
};

/// The torso: belly, shoulders and arms.
class BodySlice final : public CharacterSlice {
public:
    explicit BodySlice(const collection::BodySliceProperties& p) : CharacterSlice(p, Type::Body), sliceProperties(p) {}
    void Destroy() override;
    void NewBodyAdded(CharacterRigidbody& body) override;

    const collection::BodySliceProperties& sliceProperties;
    CharacterRigidbody* Shoulders = nullptr;
    CharacterRigidbody* ForearmL = nullptr;
    CharacterRigidbody* ForearmR = nullptr;
};

/// The head, which shows a face frame ("Normal", "Pant") and blinks. The frames are the model's parts named
/// "Frame_<name>"; one shows at a time.
class HeadSlice final : public CharacterSlice {
public:
    explicit HeadSlice(const collection::HeadSliceProperties& p) : CharacterSlice(p, Type::Head), sliceProperties(p) {}
    void Destroy() override;
    void NewBodyAdded(CharacterRigidbody& body) override;
    void DecorationAdded(engine::SceneObject& decoration) override;
    /// Shows `frame`, or "Blink" for the first eighth of every two seconds of game time.
    void SetHeadMesh(const std::string& frame);
    const std::string& currentFace() const { return face; }

    const collection::HeadSliceProperties& sliceProperties;
    CharacterRigidbody* Head = nullptr;
    bool lookAtCamera = false;

private:
    std::string face;
    std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> faceFrames;
};

}  // namespace gameplay
