#pragma once

#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "gameplay/shown_character.h"

namespace collection {
struct CharacterProperties;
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
    gameplay::Figure* figure() const { return shown.figure(); }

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

    void Build(const collection::CharacterProperties& character);

    gameplay::ShownCharacter shown;
};
