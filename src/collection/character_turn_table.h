#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace collection {
struct CharacterProperties;
}
namespace gameplay {
class BiPed;
class Figure;
}  // namespace gameplay

/// The owner of every figure the game shows as the player. During a run the player's walking figure is the
/// selected slices of the three rows; the turntable builds it at the start, steps it every frame and physics step,
/// hands it to the dead-body keeper when it falls and builds a fresh one at every new run.
///
/// Not built yet: the select screen itself (rows, scrolling, the slice cache of other characters, the buttons and
/// the layout) and the character catalogue. Until they come the rows rest on one character, named here, and the
/// selected slices are that character's whole figure.
class CharacterTurnTable final : public engine::Component {
public:
    static void Describe(engine::Type<CharacterTurnTable>& type);
    CharacterTurnTable();
    ~CharacterTurnTable() override;

    /// The game's turntable, or nullptr.
    static CharacterTurnTable* Instance();

    /// Before the game's first frame: the selection, and with it the player's figure.
    void Initialise();
    /// The select screen's frame, and every figure's: places, builds and updates them.
    void UpdateTurntable();
    /// A new run: lets the dead figure go and makes the player again at the spawn point.
    void Reload();
    /// Not built yet: the rows of the select screen, which this would sort.
    void SortCharacterOrder() {}

    /// The legs of the selected figure, which walk as the player; nullptr while there is none.
    gameplay::BiPed* GetSelectedLegs() const;
    /// The whole selected figure, or nullptr.
    gameplay::Figure* SelectedFigure() const { return selected.get(); }
    /// The figure the dead-body keeper holds, or nullptr.
    gameplay::Figure* Corpse() const { return corpse.get(); }
    /// Hands the fallen player's figure to the dead-body keeper; no new figure is made until the next run.
    void MakeCorpse(gameplay::BiPed& biPed);
    /// Takes a revived figure back from the keeper.
    void UncorpsifyActiveDeadInstance(gameplay::BiPed& biPed);
    /// Moves every figure by the difference, and the turntable to `newPosition`.
    void UpdatePosition(const engine::Vec3& newPosition);

    /// Where the player's figure stands: the start offset from the turntable.
    engine::Vec3 origin() const;
    engine::Vec3 desiredCameraPosition() const;
    engine::Vec3 desiredCameraLookat() const;

    bool enteredFromWorldSelect = false;
    engine::Vec3 gravity{0.0f};  ///< Units/s² given to the player's figure, as menus slide past it.

private:
    void OnPhysicsStep() override;
    void OnDestroy() override;

    void PlaceSelectedFigure();
    void HandOverFallenOrRevived();
    void DestroyFigures();

    std::string characterName = "Wendle";  ///< Character 0 of the catalogue still to come.
    float cameraDistance = 4.0f;
    float cameraHeight = 1.0f;
    engine::Vec3 slicesCameraAxis{0.0f, 0.0f, 1.0f};
    engine::Vec3 cameraLookat{0.0f, 1.0f, 0.0f};

    std::unique_ptr<collection::CharacterProperties> character;
    std::unique_ptr<gameplay::Figure> selected;
    std::unique_ptr<gameplay::Figure> corpse;
    int32_t frame = 1;
};
