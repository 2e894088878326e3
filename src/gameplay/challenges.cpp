/*
 * Carries a challenge from its start into play and back out, on one shared State.
 * StartChallengePlaySession stores the challenge and raises two flags; Tick first reloads the
 * scene once the prepare screen has fully come in, later switches to gameplay, and meanwhile keeps
 * a ChallengerBiped for each wanted opponent. GameEnded marks the challenge as performed and keeps
 * the player's run, and ClearChallengeIfHasBeenPerformedIn then drops it. RememberDistanceReached
 * has to run before a world's saved best is overwritten, since clearing the challenge writes the
 * noted value back. BuildPayload and ApplyChallengeDataFromByteArray write and read the same keyed
 * byte format.
 */
#include "gameplay/challenges.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/byte_array_dictionary.h"
#include "gameplay/challenger_biped.h"
#include "gameplay/figure.h"
#include "gameplay/input_recording.h"

namespace gameplay {

namespace {
// The developer's test challenge: a scripted run of presses and releases, and where it starts.
constexpr int32_t kTestRuns = 19;
constexpr int32_t kTestRunSteps = 35;
constexpr int32_t kTestStartingDistance = 5000;
constexpr double kTestResult = 12.0;
// Play begins no sooner than this after the reload, and only once the street is built.
constexpr float kEnterAfterSeconds = 1.0f;
// The payload's starting distance is measured this far past the spawn point.
constexpr float kPayloadDistanceOffset = 0.55f;

// No world counts as untimed, so results are then compared as scores, highest first.
bool IsTimed(const World* w) { return w && w->scoreType == World::ScoreType::TIMED; }

// Keeps the low eight bits to fit a look's single byte: 300 becomes 44. A null item gives 0.
uint8_t LowByte(const InventoryItem* item) { return item ? static_cast<uint8_t>(item->Value() & 0xFF) : 0; }
}  // namespace

CharacterCustomisation CharacterCustomisation::FromBytes(const std::vector<uint8_t>& bytes) {
    // Too short an array gives the default look rather than a partly filled one; bytes past the
    // fifth are ignored.
    if (bytes.size() < 5) return {};
    return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
}

const ChallengeInfo::Opponent* ChallengeInfo::OpponentAt(int32_t index) const {
    if (!opponents || index < 0 || index >= static_cast<int32_t>(opponents->size())) return nullptr;
    return &(*opponents)[static_cast<size_t>(index)];
}

WendleChallenges::State& WendleChallenges::state() {
    // Built on first use and shared by all the static methods, so it outlives scene reloads.
    static State s;
    return s;
}

void WendleChallenges::Reset() {
    // Has to come before the state is replaced below, which forgets both the overwritten world and
    // its noted distance. The figures are destroyed first for the same reason: their references
    // live in that state.
    RestoreDistanceReached();
    for (auto& ref : state().challenerBipeds)
        if (ChallengerBiped* c = ref.Get()) c->DestroyCharacter();
    state() = State{};
}

void WendleChallenges::StartChallengePlaySession(ChallengeInfo challenge) {
    if (challenge.opponents) {
        for (const auto& o : *challenge.opponents)
            if (o.startingDistance >= 1) {
                // The first opponent with a known distance decides for the whole challenge. If
                // none has one, the distance the caller passed in stays.
                challenge.startingDistance = o.startingDistance;
                break;
            }
        // The best result is the highest, or on a timed world the shortest time; the first of equals wins.
        const bool timed = IsTimed(challenge.world);
        int32_t best = 0;
        for (int32_t i = 1; i < challenge.OpponentCount(); ++i) {
            double a = (*challenge.opponents)[static_cast<size_t>(i)].bestScoreValue;
            double b = (*challenge.opponents)[static_cast<size_t>(best)].bestScoreValue;
            // Negating both turns "shortest" into "highest". On a timed world 14.2, 12.0, 12.0
            // gives index 1: -12.0 beats -14.2, and the equal third does not replace it.
            if (timed ? -a > -b : a > b) best = i;
        }
        // An empty opponent list still gives 0 here, for which OpponentAt returns nullptr.
        challenge.bestOpponentIndex = best;
    }
    State& s = state();
    s.current = std::move(challenge);
    // Both flags go up together, but Tick looks at the reload flag first, so play cannot begin
    // before the scene has been reloaded.
    s.enterGameWhenWorldIsLoaded = true;
    s.waitTillTransitionedOutAndReloadWorldForChallenge = true;
    s.challengePrepareTimer = 0.0f;
    if (::Game* g = ::Game::Instance()) g->SetIsInChallengePrepare(true);
}

void WendleChallenges::DebugTestChallenge(std::shared_ptr<const InputRecording> recording) {
    // The recording falls back in steps: the one passed in, the player's last run, then the script
    // built below.
    if (!recording) recording = state().lastLocalRecording;
    if (!recording) {
        auto scripted = std::make_shared<InputRecording>();
        for (int32_t i = 0; i < kTestRuns; ++i) scripted->inputData.push_back(kTestRunSteps);
        // Score entries fall on the run boundaries: {0, 0}, {35, 1}, up to {630, 18}, within 19 *
        // 35 = 665 steps of input.
        for (int32_t i = 0; i < kTestRuns; ++i) scripted->scoreData.push_back({kTestRunSteps * i, i});
        recording = std::move(scripted);
    }
    ChallengeInfo::Opponent opponent;
    opponent.startingDistance = kTestStartingDistance;
    opponent.recordedInput = std::move(recording);
    opponent.bestScoreValue = kTestResult;
    ChallengeInfo challenge;
    const std::vector<World*>& worlds = World::worlds();
    if (!worlds.empty()) {
        // An option outside the list picks the nearest end: with three worlds, 7 gives index 2 and
        // -1 gives 0. The emptiness check above is needed because clamp requires its upper bound
        // not to be below its lower one.
        int32_t i = std::clamp(DebugOptions::WorldTypeForChallengeTest, 0, static_cast<int32_t>(worlds.size()) - 1);
        challenge.world = worlds[static_cast<size_t>(i)];
    }
    challenge.opponents.emplace().push_back(std::move(opponent));
    StartChallengePlaySession(std::move(challenge));
}

void WendleChallenges::Tick() {
    ::Game* g = ::Game::Instance();
    if (!g) return;
    State& s = state();
    if (s.waitTillTransitionedOutAndReloadWorldForChallenge) {
        if (!g->IsInChallengePrepare()) g->SetIsInChallengePrepare(true);
        if (g->challengePrepareMenuAmount >= 1.0f) {
            // Lowered before the reload so that it is asked for once; from the next Tick the other
            // branch runs.
            s.waitTillTransitionedOutAndReloadWorldForChallenge = false;
            g->ReloadScene();
        }
    } else if (s.enterGameWhenWorldIsLoaded) {
        // Counts only after the reload has been asked for, and in unscaled time, so slowed or
        // paused game time does not hold up the entry.
        s.challengePrepareTimer += engine::Time::unscaledDeltaTime;
        if (s.challengePrepareTimer > kEnterAfterSeconds && g->AllChunksAreLoaded()) {
            g->SetMenuState(MenuState::Gameplay);
            s.enterGameWhenWorldIsLoaded = false;
        }
    }
    int32_t n = DesiredOpponentCount();
    if (n <= 0) return;
    // The list grows but is not shrunk here. When fewer opponents are wanted, the later entries
    // stay and the loop below leaves them alone.
    if (static_cast<int32_t>(s.challenerBipeds.size()) < n) s.challenerBipeds.resize(static_cast<size_t>(n));
    engine::SceneObject* root = g->rootTransform.Get();
    engine::Scene* scene = g->GetScene();
    for (int32_t i = 0; i < n; ++i) {
        engine::Ref<ChallengerBiped>& ref = s.challenerBipeds[static_cast<size_t>(i)];
        // Fills new slots and any whose component has gone, so opponents come back without a
        // separate respawn step. Without a scene the slot waits for a later frame.
        if (!ref && scene) {
            engine::SceneObject& o = scene->CreateObject("ChallengerBiPed1", root);
            o.SetLayer(Layers::PlayerOpponent);
            ChallengerBiped& c = o.AddComponent<ChallengerBiped>();
            // Ties the component to its slot, the same index that Opponent and
            // ChallengeInfo::OpponentAt take.
            c.opponentIndex = i;
            ref = &c;
        }
        if (ChallengerBiped* c = ref.Get()) c->Owner().SetPosition(g->characterSpawnOffset());
    }
}

int32_t WendleChallenges::DesiredOpponentCount() {
    ::Game* g = ::Game::Instance();
    // A loaded challenge decides alone, even with no opponents: on the race track it then gives 0,
    // not 1.
    if (g && g->IsChallengeLoaded()) return state().current.OpponentCount();
    return g && g->currentWorldType() == WorldType::RaceTrack ? 1 : 0;
}

ChallengerBiped* WendleChallenges::Opponent(int32_t index) {
    const auto& list = state().challenerBipeds;
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

void WendleChallenges::UnloadChallengeLevel() {
    ::Game* g = ::Game::Instance();
    if (!g) return;
    World* world = World::Instance();
    // A locked world cannot be played outside the challenge, so the player goes to world select
    // and no reload is queued.
    if (world && !world->IsUnlocked()) {
        g->SetIsInWorldSelect(true);
        return;
    }
    g->SetIsInChallengePrepare(true);
    // Queues the same reload and entry as StartChallengePlaySession, but leaves the current
    // challenge as it is.
    state().waitTillTransitionedOutAndReloadWorldForChallenge = true;
    state().enterGameWhenWorldIsLoaded = true;
    state().challengePrepareTimer = 0.0f;
}

void WendleChallenges::ClearChallengeIfHasBeenPerformedIn() {
    // A challenge that is still waiting to be played survives this call, along with its
    // overwritten distance.
    if (!state().current.hasPerformedInChallenge) return;
    state().current = ChallengeInfo{};
    RestoreDistanceReached();
}

void WendleChallenges::ReloadScene() {
    for (auto& ref : state().challenerBipeds)
        if (ChallengerBiped* c = ref.Get()) c->DestroyCharacter();
}

void WendleChallenges::GameStarted() {
    if (state().didBeginSession) GameEnded(true);
}

void WendleChallenges::GameEnded(bool canceled) {
    State& s = state();
    if (s.didBeginSession && !canceled && !s.isUploadingPayload) BuildPayload();
    s.didBeginSession = false;
    // A challenge started while a run was going ends that run on its way in: the run was not played in it.
    if (!s.waitTillTransitionedOutAndReloadWorldForChallenge) s.current.hasPerformedInChallenge = true;
    BiPed* player = BiPed::Instance();
    // Copied, so the kept run does not change with the player's own recording. Other character
    // types leave the previous run in place.
    if (player && player->characterType == CharacterType::MainPlayer && player->recordedInput())
        s.lastLocalRecording = std::make_shared<InputRecording>(*player->recordedInput());
}

void WendleChallenges::RememberDistanceReached(World& world) {
    State& s = state();
    // Only the first call counts until the value is restored. With a best of 300 overwritten by
    // 5000, a second call would otherwise note 5000 and the 300 would be lost.
    if (s.overwrittenWorld || !world.DistanceReached) return;
    s.overwrittenWorld = &world;
    s.overwrittenDistance = world.DistanceReached->Value();
}

// A challenge starts from its own distance, written over the world's saved best for the reload to read; once the
// challenge is over the player's own best comes back.
void WendleChallenges::RestoreDistanceReached() {
    State& s = state();
    if (!s.overwrittenWorld) return;
    if (s.overwrittenWorld->DistanceReached) s.overwrittenWorld->DistanceReached->SetValue(s.overwrittenDistance);
    // The null pointer marks that nothing is overwritten: another restore does nothing, and the
    // next RememberDistanceReached may note a value again.
    s.overwrittenWorld = nullptr;
}

std::vector<uint8_t> WendleChallenges::BuildPayload() {
    ByteArrayDictionary payload;
    ::Game* g = ::Game::Instance();
    float spawn = g ? g->characterSpawnOffsetInChunk() : 0.0f;
    payload.SetInt("startingDistance", g ? g->GetDistanceForWorldPosition(spawn + kPayloadDistanceOffset) : 0);
    Inventory& saved = Inventory::Instance();
    CharacterCustomisation look{LowByte(saved.SelectedLegs), LowByte(saved.SelectedBody), LowByte(saved.SelectedHead),
                                0, static_cast<uint8_t>(saved.BeFemale && saved.BeFemale->Value() != 0 ? 1 : 0)};
    auto bytes = look.ToBytes();
    payload.SetArray("character", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    BiPed* player = BiPed::Instance();
    // Without a recording the key is left out, and the reader then keeps whatever recording its
    // opponent already has.
    if (player && player->recordedInput()) payload.SetArray("input", player->recordedInput()->ToByteArray());
    return payload.ToArray();
}

void WendleChallenges::ApplyChallengeDataFromByteArray(ChallengeInfo::Opponent& opponent,
                                                       const std::vector<uint8_t>& bytes) {
    // Bytes that cannot be read leave the opponent untouched. Past that point each key stands
    // alone, and a missing one keeps the opponent's present value.
    if (bytes.empty()) return;
    ByteArrayDictionary::ReadResult read = ByteArrayDictionary::FromArray(bytes);
    if (!read.dictionary) return;
    const ByteArrayDictionary& d = *read.dictionary;
    if (d.HasKey("startingDistance")) opponent.startingDistance = d.GetInt("startingDistance", 0);
    if (const std::vector<uint8_t>* look = d.GetArray("character"))
        opponent.characterCustomization = CharacterCustomisation::FromBytes(*look);
    if (const std::vector<uint8_t>* input = d.GetArray("input")) {
        std::optional<InputRecording> recording = InputRecording::FromByteArray(*input);
        // An input entry that fails to decode clears the recording instead of keeping an older one
        // that belongs to other data.
        opponent.recordedInput = recording ? std::make_shared<InputRecording>(std::move(*recording)) : nullptr;
    }
}

}  // namespace gameplay
