/*
 * Places the mission stand, tracks it in s_active and steers its board frame by frame. ResetScene
 * settles whether the recorded stand is kept and has ShowMissionStand place a new one when none is
 * left. OnFrame then keeps opening the board until VantoActivityControl reports hasActivated.
 * AcceptButton hands the mission to that same control, so the flag is the link between the button
 * and the frame loop. Outside its world the stand removes itself from OnFrame, and OnDestroy
 * clears the record.
 */
#include "events/vanto_new_world_entrance.h"

#include <cmath>
#include <string>

#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/vanto_activity_control.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

// At an aspect ratio of 1 or below the title stands 6 units higher, at 10 instead of 4.
const engine::Vec3 kTitleWide{0.0f, 4.0f, 0.0f};
const engine::Vec3 kTitleTall{0.0f, 10.0f, 0.0f};

engine::Ref<VantoNewWorldEntrance> s_active;

}  // namespace

void VantoNewWorldEntrance::Describe(engine::Type<VantoNewWorldEntrance>& type) {
    type.Base<MissionBooth>()
        .Field("titleText", &VantoNewWorldEntrance::titleText)
        .Field("contentText", &VantoNewWorldEntrance::contentText)
        .Method("WorldButton", &VantoNewWorldEntrance::WorldButton)
        .Method("BackButton", &VantoNewWorldEntrance::BackButton)
        .Method("AcceptButton", &VantoNewWorldEntrance::AcceptButton);
}

VantoNewWorldEntrance* VantoNewWorldEntrance::ActiveInstance() { return s_active.Get(); }

float VantoNewWorldEntrance::InAmount() {
    VantoNewWorldEntrance* stand = s_active.Get();
    return stand ? stand->menuTransitionAmount() : 0.0f;
}

void VantoNewWorldEntrance::ResetScene(const engine::Vec3& offset, bool spawnAtNextCP) {
    // Only the record is cleared here, which is enough for the next line to place another stand.
    if (VantoNewWorldEntrance* stand = s_active.Get(); stand && !stand->StaysAfterReset(offset)) s_active = nullptr;
    if (!s_active.Get()) ShowMissionStand(spawnAtNextCP);
}

void VantoNewWorldEntrance::ShowMissionStand(bool /*spawnAtNextCP*/) {
    if (Game::IsDemo) return;
    Game* game = Game::Instance();
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Template* prefab = refs ? refs->VantoNewWorldEntrancePrefab : nullptr;
    // An early return leaves s_active as it was; if that is empty, the next ResetScene tries
    // again.
    if (!game || !prefab || !game->GetScene()) return;
    // The template's own place is where the stand stands on the course.
    auto* stand = static_cast<VantoNewWorldEntrance*>(
        Place(*prefab, prefab->Root().LocalPosition(), 0, engine::TypeOf<VantoNewWorldEntrance>()));
    if (!stand) return;
    s_active = stand;
    stand->SetupTitle();
}

// The texts are those of the mission current at this call, so a later change of mission shows only
// after another call.
void VantoNewWorldEntrance::SetupTitle() {
    VantoActivityControl& activity = VantoActivityControl::Instance();
    if (FontRenderer* content = contentText.Get()) content->SetActualText(activity.getCurrentMissionInfoStartStr());
    if (FontRenderer* reward = rewardText.Get()) reward->SetActualText(activity.getCurrentMissionInfoStartStrRewards());
}

void VantoNewWorldEntrance::OnFrame() {
    Game* game = Game::Instance();
    const bool near = PlayerIsNear();
    StampWhenNear(near);
    // Once the mission is taken the board closes for good, and the stand's button stays away.
    const bool activated = VantoActivityControl::Instance().hasActivated;
    BlendMenu(near, activated);
    if (activated && game) game->ExitInGameMenu();
    if (titleText) titleText->Owner().SetLocalPosition(Game::aspectRatio() > 1.0f ? kTitleWide : kTitleTall);
    if (!game || game->currentWorldType() != WorldType::Moxbellow) {
        // The return keeps OpenBoard from being called on a stand that is on its way out.
        Utils::DestroyObject(&Owner(), true);
        return;
    }
    // Until the mission is taken the board keeps coming back: the run cannot begin without it.
    if (!activated) OpenBoard();
}

void VantoNewWorldEntrance::OnDestroy() {
    // A stand dropped by ResetScene may be destroyed after its successor is recorded; the
    // comparison keeps it from clearing the newer one.
    if (s_active.Get() == this) s_active = nullptr;
}

void VantoNewWorldEntrance::WorldButton() { OpenBoard(); }

void VantoNewWorldEntrance::BackButton() {
    // World select opens only after a close that succeeded.
    if (!CloseBoard()) return;
    if (Game* game = Game::Instance()) game->SetIsInWorldSelect(true);
}

void VantoNewWorldEntrance::AcceptButton() {
    VantoActivityControl& activity = VantoActivityControl::Instance();
    // A second press while the board closes would begin the run again.
    if (activity.hasActivated) return;
    if (questAcceptAudio) questAcceptAudio->Play();
    activity.Accept();
}
