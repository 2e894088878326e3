#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace collection {
struct CharacterProperties;
}
namespace gameplay {
class Figure;
}

/// One whole character of the catalogue standing at the object's place, outside the select screen: its legs, body
/// and head, of the same character, built and driven by this component alone. Which character, and how, is set on
/// the component in the scene. Changing the character or the gender rebuilds all three slices the next frame.
class VantoCharacter final : public engine::Component {
public:
    static void Describe(engine::Type<VantoCharacter>& type);
    VantoCharacter();
    ~VantoCharacter() override;

    /// The figure shown, or nullptr.
    gameplay::Figure* figure() const { return shown.get(); }

    // Authored.
    /// The character to show; none shows nothing. A scene names it by its catalogue name (authored as
    /// "characterToCreate"), which is looked up whenever the name changes.
    const collection::CharacterProperties* characterToCreate = nullptr;
    std::string characterName;
    bool lookAtCamera = true;
    float dancingTimerOffset = 0.0f;
    bool beFemale = false;
    bool useCustomLayer = false;  ///< Puts the figure on the default layer.

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Looks up `characterName` in the catalogue when it names another character than the one to show.
    void ResolveName();
    bool NeedsRebuild(const collection::CharacterProperties* wanted) const;
    void Build(const collection::CharacterProperties& character);
    /// Follows the object until the figure takes its first step.
    void FollowObject();
    /// Destroys the figure's three slices.
    void DestoryCharacter();

    std::unique_ptr<gameplay::Figure> shown;
    engine::Vec3 builtAt{0.0f};
    engine::Quat builtFacing = engine::math::Identity();
    const collection::CharacterProperties* failedCharacter = nullptr;  ///< Could not be built, in this gender.
    bool failedFemale = false;
};
