#pragma once

#include <cstdint>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "gameplay/shown_character.h"

namespace collection {
struct CharacterProperties;
}

namespace gameplay {

class BiPed;
class Figure;

/// One whole character of the catalogue standing by the street at the object's place, idling to the music: the
/// onlookers of a world, authored on the objects of its chunks. Changing the character or the gender rebuilds the
/// figure in the same frame; a character missing a slice is not shown, and not tried again until it changes. Away
/// from the camera the figure rests (`Figure::SetResting`) and dances again as the camera nears.
class SpawnBystanderBiPed final : public engine::Component {
public:
    static void Describe(engine::Type<SpawnBystanderBiPed>& type);
    SpawnBystanderBiPed();
    ~SpawnBystanderBiPed() override;

    /// Destroys the figure's head, body and legs.
    void DestoryCharacter() { shown.Destroy(); }
    /// The legs of the figure shown, or nullptr.
    BiPed* GetBiPed() const;
    Figure* figure() const { return shown.figure(); }
    /// Reads the models of the character named and what it wears, so that a street built in the middle of a walk
    /// reads no file for its onlookers.
    void LoadModels() const;

    // Authored.
    /// The character shown; none shows nothing. A scene names it by its catalogue name (authored as
    /// "characterToCreate"), looked up whenever the name changes.
    const collection::CharacterProperties* characterToCreate = nullptr;
    std::string characterName;
    bool beFemale = false;
    bool lookAtCamera = true;
    float dancingTimerOffset = 0.0f;  ///< Beats: neighbours need not sway as one.
    float danceScale = 1.0f;          ///< How far the figure moves to the music: a small idle near 0.3.
    bool useCustomLayer = false;      ///< The figure takes the object's own layer instead of the onlookers'.

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Build(const collection::CharacterProperties& character);

    ShownCharacter shown;
    static inline int64_t s_lastBuildFrame = -1;  ///< The frame in which an onlooker was last built.
};

}  // namespace gameplay
