// The figure's side of the step rules: how far it has come, and the chain of slabs that breaks when it dawdles.
#include <string>

#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"

namespace gameplay {

namespace {
constexpr float kFirstBreakDelay = 0.1f;  // Seconds between the newest slab's outline breaking and the one before.
constexpr float kBreakDelayShrink = 0.75f;
constexpr float kStandOffset = 0.5f;  // Where a figure with no slab under it counts its distance from.

// Cracks are pooled: one handed back to the pool no longer counts.
Crack* Live(Crack* c) { return c && c->crackIndex >= 0 ? c : nullptr; }
}  // namespace

int32_t BiPed::CurrentDistanceReached() const {
    if (currentDistanceReached >= 0) return currentDistanceReached;
    float z = averageFootPos().z;
    if (lane)
        if (Crack* c = lane->FurthestCrackBeforePosition(z)) return c->DistanceReachedForCrack();
    ::Game* g = ::Game::Instance();
    return g ? g->GetDistanceForWorldPosition(z + kStandOffset) : 0;
}

void BiPed::SetCurrentDistanceReached(int32_t value) {
    currentDistanceReached = std::max(currentDistanceReached, value);
    if (characterType != CharacterType::MainPlayer) return;
    World* world = World::Instance();
    // The activity's course is walked afresh every time and keeps no best.
    if (!world || world->Name().find("Moxbellow") != std::string::npos) return;
    if (world->DistanceReached) world->DistanceReached->SetMax(value);
    if (world->MissionDistance) world->MissionDistance->SetMax(value);
}

void BiPed::LoseCombo() {
    float t = engine::Time::time;
    float a = kFirstBreakDelay;
    for (Crack* c = Live(lastCrackSteppedOver); c;) {
        if (!(c->loseComboAtTime > 0.0f && c->loseComboAtTime < t)) c->loseComboAtTime = t;
        Crack* p = c->prev();
        if (!p || p->comboIndexOnStep != c->comboIndexOnStep) break;
        c = p;
        t += a;
        a *= kBreakDelayShrink;
    }
    World* world = World::Instance();
    if (world && world->comboType == World::ComboType::SPEEDUP) currentSpeedMultiplier = 1.0f;
}

// A chain only lasts while the next foot lifts in time after each landing.
void BiPed::CheckComboTimer() {
    World* world = World::Instance();
    if (!world || (world->comboType != World::ComboType::NORMAL && world->comboType != World::ComboType::SPEEDUP))
        return;
    Crack* c = Live(lastCrackSteppedOver);
    if (!c || c->stepCount != 1 || c->firstStartedLiftedNextFootAtTime > 0.0f) return;
    if (engine::Time::time - c->firstSteppedOnAtTime > c->timeNeededToLiftFootBeforeLosingCombo()) LoseCombo();
}

}  // namespace gameplay
