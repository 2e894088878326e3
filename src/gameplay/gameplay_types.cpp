/*
 * Pairs component classes with string names in the engine's process-wide type registry, so that a
 * type can be reached from its name. It is one function with no state of its own, and nothing is
 * registered until it is called, so the call has to come before the first lookup of these names.
 */
#include "gameplay/gameplay_types.h"

#include "engine/scene/type.h"
#include "gameplay/challenge_prepare_menu.h"
#include "gameplay/challenger_biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/character_slice.h"
#include "gameplay/checkpoint.h"
#include "gameplay/crack_drawing.h"
#include "gameplay/figure.h"
#include "gameplay/finish_line.h"
#include "gameplay/monster_biped.h"
#include "gameplay/other_players.h"
#include "gameplay/realtime_score_sharing.h"
#include "gameplay/score.h"
#include "gameplay/spawn_bystander_biped.h"
#include "gameplay/timed_paver_helper.h"

namespace gameplay {

void RegisterGameplayTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    // Each string is a literal spelled exactly like its class, so renaming a class does not change
    // the name it is registered under.
    r.Register<CharacterAttachement>("CharacterAttachement");
    r.Register<CharacterRigidbody>("CharacterRigidbody");
    r.Register<ChallengerBiped>("ChallengerBiped");
    r.Register<MonsterBiped>("MonsterBiped");
    r.Register<ChallengePrepareMenu>("ChallengePrepareMenu");
    r.Register<FigureDriver>("FigureDriver");
    r.Register<FinishLine>("FinishLine");
    r.Register<OtherPlayers>("OtherPlayers");
    r.Register<Score>("Score");
    r.Register<SpawnBystanderBiPed>("SpawnBystanderBiPed");
    r.Register<RealtimeScoreSharing>("RealtimeScoreSharing");
    r.Register<Checkpoint>("Checkpoint");
    r.Register<CrackDrawing>("CrackDrawing");
    r.Register<ScorePopup>("ScorePopup");
    r.Register<TimedPaverHelper>("TimedPaverHelper");
}

}  // namespace gameplay
