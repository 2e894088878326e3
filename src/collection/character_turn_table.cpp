#include "collection/character_turn_table.h"

#include "collection/character_slice_properties.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"

namespace {

engine::Ref<CharacterTurnTable> s_instance;

// Normalising anything shorter gives no direction at all.
constexpr float kShortestAxis = 1e-5f;

engine::Vec3 OutwardAxis(const engine::Vec3& acrossAxis) {
    engine::Vec3 out = glm::cross(acrossAxis, engine::math::kUp);
    float length = glm::length(out);
    return length > kShortestAxis ? out / length : engine::Vec3(0.0f);
}

}  // namespace

void CharacterTurnTable::Describe(engine::Type<CharacterTurnTable>& type) {
    type.Field("characterName", &CharacterTurnTable::characterName)
        .Field("cameraDistance", &CharacterTurnTable::cameraDistance)
        .Field("cameraHeight", &CharacterTurnTable::cameraHeight)
        .Field("slicesCameraAxis", &CharacterTurnTable::slicesCameraAxis)
        .Field("cameraLookat", &CharacterTurnTable::cameraLookat)
        .Field("gravity", &CharacterTurnTable::gravity);
}

CharacterTurnTable::CharacterTurnTable() = default;
CharacterTurnTable::~CharacterTurnTable() = default;

CharacterTurnTable* CharacterTurnTable::Instance() {
    if (CharacterTurnTable* t = s_instance.Get()) return t;
    Game* game = Game::Instance();
    return game ? game->characterTurnTable.Get() : nullptr;
}

void CharacterTurnTable::Initialise() {
    s_instance = this;
    character = std::make_unique<collection::CharacterProperties>(gameplay::Figure::LoadCharacter(characterName));
    // Every figure walks by the same tuning, which the game controller holds for them.
    if (Game* game = Game::Instance()) gameplay::WalkTuning::Load().ApplyTo(*game);
    UpdateTurntable();
}

void CharacterTurnTable::OnDestroy() {
    DestroyFigures();
    if (s_instance.Get() == this) s_instance.Reset();
}

void CharacterTurnTable::DestroyFigures() {
    corpse.reset();
    selected.reset();
}

void CharacterTurnTable::UpdateTurntable() {
    Game* game = Game::Instance();
    if (!game || !character) return;
    ++frame;
    float along = game->HasEndedGame() ? game->mainMenuCameraLookat().z + 2.0f : game->characterSpawnOffsetInChunk();
    UpdatePosition(engine::math::kForward * along);
    PlaceSelectedFigure();
    if (selected) selected->FrameUpdate();
    if (corpse) corpse->FrameUpdate();
}

// While a dead figure lies in the street and no menu shows the characters, nobody new is made: the next run will.
void CharacterTurnTable::PlaceSelectedFigure() {
    if (selected) return;
    Game* game = Game::Instance();
    bool menuShowsCharacters = game && game->anySelectionMenuWithCharacterInAmount() > 0.0f;
    if (corpse && !menuShowsCharacters) return;
    selected = std::make_unique<gameplay::Figure>(*character, gameplay::CharacterType::MainPlayer);
    selected->Create(*GetScene(), origin());
    if (game) selected->legs().SetGround(game->mainPlayerGround());
}

void CharacterTurnTable::OnPhysicsStep() {
    if (selected && gravity != engine::Vec3(0.0f))
        selected->legs().ForAllBodies([this](gameplay::CharacterRigidbody& body) {
            body.AddAccelerationAtPosition(gravity, body.centerOfMassPos());
        });
    if (selected) selected->PhysicsStep();
    if (corpse) corpse->PhysicsStep();
    HandOverFallenOrRevived();
}

void CharacterTurnTable::HandOverFallenOrRevived() {
    if (selected && selected->legs().hasFallenOver()) MakeCorpse(selected->legs());
    if (corpse && !corpse->legs().hasFallenOver()) UncorpsifyActiveDeadInstance(corpse->legs());
}

void CharacterTurnTable::MakeCorpse(gameplay::BiPed& biPed) {
    if (!selected || &selected->legs() != &biPed) return;
    corpse = std::move(selected);
}

void CharacterTurnTable::UncorpsifyActiveDeadInstance(gameplay::BiPed& biPed) {
    if (!corpse || &corpse->legs() != &biPed) return;
    // A figure made meanwhile for a menu gives way to the one that walked.
    selected = std::move(corpse);
}

void CharacterTurnTable::Reload() {
    DestroyFigures();
    if (Game* game = Game::Instance()) UpdatePosition(engine::math::kForward * game->characterSpawnOffsetInChunk());
    UpdateTurntable();
}

void CharacterTurnTable::UpdatePosition(const engine::Vec3& newPosition) {
    engine::Vec3 offset = newPosition - Owner().Position();
    if (offset == engine::Vec3(0.0f)) return;
    if (selected) {
        selected->legs().Move(offset);
        selected->body().Move(offset);
        selected->head().Move(offset);
    }
    Owner().SetPosition(newPosition);
}

gameplay::BiPed* CharacterTurnTable::GetSelectedLegs() const { return selected ? &selected->legs() : nullptr; }

engine::Vec3 CharacterTurnTable::origin() const { return Game::startCharacterOffset() + Owner().Position(); }

engine::Vec3 CharacterTurnTable::desiredCameraPosition() const {
    return OutwardAxis(slicesCameraAxis) * cameraDistance + engine::math::kUp * cameraHeight + origin();
}

engine::Vec3 CharacterTurnTable::desiredCameraLookat() const { return cameraLookat + origin(); }
