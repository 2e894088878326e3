/*
 * Picks players from downloaded score lists and stands them along the street as the run reaches
 * new chunks. Each frame the current world's two lists count down to their next download, and
 * answers refill them. CheckShouldSpawnNextDancer takes one score for a chunk, and Place builds
 * the stand, figure and name tag that OnFrame later animates and removes. The lists live in static
 * storage, so the chunk last served and the strangers already used outlast an OtherPlayers object,
 * until ResetLeaderboards. No download starts before SetScoreSource has supplied its callbacks.
 */
#include "gameplay/other_players.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "collection/catalogue/character_properties.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/scene/asset_value.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"
#include "ui/text/composite_format.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"

namespace gameplay {

namespace {
// A list is fetched again a minute after its answer; the rank alone is asked for first, and the full page follows
// half a second later.
constexpr float kRefreshSeconds = 60.0f;
constexpr float kFullPageAfterRankSeconds = 0.5f;
constexpr float kBackOffSeconds = 5.0f;
constexpr int32_t kMostBackOffs = 5;
constexpr int32_t kPageSize = 50;
constexpr int32_t kRanksAbove = 40;
constexpr int32_t kPageFromTopBelowRank = 42;
// Scores that lie this close together are all near enough for any chunk.
constexpr int32_t kCloseScores = 40;
// Someone who never walked past this is not worth a figure.
constexpr int32_t kLeastBestScore = 11;
constexpr size_t kRecentlyUsedKept = 100;
// Run distances: how far ahead the chunk is chosen, where in the chunk the figure stands, and how far the player
// walks past before it goes.
constexpr int32_t kLookAhead = 10;
constexpr int32_t kIntoChunk = 2;
constexpr int32_t kGoneAfter = 16;
constexpr float kHalfTurn = 180.0f;
constexpr float kQuarterTurn = 90.0f;

// A function-local static is built on the first call, so the source can be set early, whatever
// order other globals are initialised in.
OtherPlayers::ScoreSource& Source() {
    static OtherPlayers::ScoreSource source;
    return source;
}

// The unique_ptr keeps each entry at a fixed heap address while the vector grows. Each
// DownloadedScores stores its own `this` in `alive`, so a list that moved would leave its answers
// pointing at the old place.
std::vector<std::unique_ptr<OtherPlayers::LeaderboardsForWorld>>& Worlds() {
    static std::vector<std::unique_ptr<OtherPlayers::LeaderboardsForWorld>> worlds;
    return worlds;
}

// The result is null when character 0 is not found either, which is why Place tests all three
// parts.
const collection::CharacterProperties* CharacterOrFirst(uint8_t index) {
    const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(index);
    return c ? c : collection::CharacterProperties::GetCharacterProperties(0);
}

/// "Name\nBest: 120 m": the name goes in as it stands, and only our own text is read as a format.
std::string TagText(const std::string& name, int32_t best) {
    const FormatArg arg(int64_t{best});
    const std::string& format = Strings::OtherPlayerTopScoreFormat.Translation();
    // When formatting yields nothing, the unformatted text goes under the name, so the tag keeps
    // its second line.
    std::optional<std::string> line = FormatComposite(format, std::span<const FormatArg>(&arg, 1));
    return name + "\n" + (line ? *line : format);
}
}  // namespace

// Shifts bind tighter than `&`, so each field is moved down first and masked after. 0xF1010302
// gives legs 2, body 3, head 1, a female figure and a best of 120. The 14-bit best ends at 16383,
// and bits above 38 are ignored.
OtherPlayers::PlayerContext::PlayerContext(uint64_t packed)
    : legs(static_cast<uint8_t>(packed & 0xFF)),
      body(static_cast<uint8_t>(packed >> 8 & 0xFF)),
      head(static_cast<uint8_t>(packed >> 16 & 0xFF)),
      isFemale((packed >> 24 & 1) != 0),
      bestScore(static_cast<int32_t>(packed >> 25 & 0x3FFF)) {}

void OtherPlayers::SetScoreSource(ScoreSource source) { Source() = std::move(source); }

// --- One downloaded list ---------------------------------------------------------------------------------------

OtherPlayers::DownloadedScores::DownloadedScores(int32_t board, PlayerScope players, TimeScope time)
    : leaderboardIndex(board),
      playerScope(players),
      timeScope(time),
      alive(std::make_shared<DownloadedScores*>(this)) {}

// A timer of zero or more is waiting, below zero a request is out. OnAnswer sets it positive
// again, so no second request starts while the first is unanswered.
void OtherPlayers::DownloadedScores::Update(float unscaledDeltaTime) {
    if (downloadInTime < 0.0f) return;
    downloadInTime -= unscaledDeltaTime;
    if (downloadInTime >= 0.0f) return;
    const ScoreSource& source = Source();
    if (!source.download || !source.isAuthenticated || !source.isAuthenticated()) {
        // Without a source or a signed-in player the timer parks at 0, so the next frame asks
        // again instead of waiting a whole period.
        downloadInTime = 0.0f;
        return;
    }
    // Set before the call, so that an answer delivered from inside `download` would not have its
    // new timer overwritten.
    downloadInTime = -1.0f;
    int32_t first = 1, count = 1;
    // While the rank is unknown (negative), one entry is requested. Otherwise a page of 50 is
    // placed around the player: rank 41 asks for 1 to 50, rank 42 for 2 to 51, rank 100 for 60 to
    // 109. The limit of 42 keeps the first rank from falling below 1.
    if (localPlayerRank >= 0) {
        count = kPageSize;
        first = localPlayerRank < kPageFromTopBelowRank ? 1 : localPlayerRank - kRanksAbove;
    }
    // The callback holds only a weak pointer. If ResetLeaderboards destroys the list in the
    // meantime, lock() fails and the answer is dropped.
    std::weak_ptr<DownloadedScores*> self = alive;
    source.download(leaderboardIndex, timeScope, playerScope, first, count, [self](const ScoresAnswer& answer) {
        if (std::shared_ptr<DownloadedScores*> list = self.lock()) (*list)->OnAnswer(answer);
    });
}

void OtherPlayers::DownloadedScores::OnAnswer(const ScoresAnswer& answer) {
    downloadInTime = kRefreshSeconds;
    if (answer.numScores <= 0 || answer.scores.empty()) {
        // A failure leaves the old scores and rank in use and only shortens the wait: 5 s after
        // the first, 15 s after the third in a row, 25 s from the fifth on.
        ++consecutiveFails;
        downloadInTime = static_cast<float>(std::min(consecutiveFails, kMostBackOffs)) * kBackOffSeconds;
        return;
    }
    localPlayerRank = answer.localPlayerScore.rank;
    // With a maxRange of 1 only the rank is kept. The stored scores stay as they are until the
    // full page replaces them.
    if (answer.maxRange == 1) {
        downloadInTime = kFullPageAfterRankSeconds;
    } else {
        // The smaller of the two counts is used, so a numScores larger than the vector cannot read
        // past its end.
        const size_t n = std::min(answer.scores.size(), static_cast<size_t>(answer.numScores));
        mostRecentScores.assign(answer.scores.begin(), answer.scores.begin() + static_cast<std::ptrdiff_t>(n));
    }
    consecutiveFails = 0;
}

OtherPlayers::PlayerScore OtherPlayers::DownloadedScores::operator[](int32_t k) const {
    if (k < 0 || k >= numScores()) return {};
    return mostRecentScores[static_cast<size_t>(k)];
}

// The search runs backwards, so in a list ordered best first it finds the closest score above the
// limit: with 900, 500, 300 and a limit of 310 it returns 500.
OtherPlayers::PlayerScore OtherPlayers::DownloadedScores::GetFriendPlayerWithSuperiorScore(int32_t betterThan) const {
    for (auto it = mostRecentScores.rbegin(); it != mostRecentScores.rend(); ++it)
        if (it->isFriend == 1 && it->score > betterThan) return *it;
    return {};
}

// Two passes: the first measures how far the strangers' scores spread, the second picks from the
// end of the list. Nothing is marked as used here; the caller does that through PlayerUsed.
OtherPlayers::PlayerScore OtherPlayers::DownloadedScores::GetNextUnusedUnfriendlyPlayerWithScoreInRange(
    int32_t minimum, int32_t maximum) const {
    if (mostRecentScores.empty()) return {};
    int32_t highest = 0, lowest = 0;
    bool any = false;
    for (const PlayerScore& p : mostRecentScores) {
        if (p.isFriend == 1) continue;
        highest = std::max(highest, p.score);
        lowest = any ? std::min(lowest, p.score) : p.score;
        any = true;
    }
    // When the day's scores lie close together, any of them will do for any chunk.
    const bool anyWillDo = highest - lowest < kCloseScores;
    for (auto it = mostRecentScores.rbegin(); it != mostRecentScores.rend(); ++it) {
        const PlayerScore& p = *it;
        if (p.isFriend == 1) continue;
        // Strangers scoring 95 to 130 span 35, under 40, so each of them qualifies whatever the
        // chunk. At 95 to 135 the span is 40 and the range applies, with the minimum included and
        // the maximum left out.
        const bool inRange = anyWillDo ? p.score >= 0 && p.score <= highest : p.score >= minimum && p.score < maximum;
        if (!inRange) continue;
        if (std::find(recentlyUsedPlayers.begin(), recentlyUsedPlayers.end(), p.playerHash) !=
            recentlyUsedPlayers.end())
            continue;
        // This tests the best packed in the context, not the score of the list, so a player whose
        // best is 10 is passed over even when the listed score fits.
        if (PlayerContext(p.context).bestScore >= kLeastBestScore) return p;
    }
    return {};
}

// Trimming comes before the insert, so the queue holds at most 101 hashes. A player whose hash has
// dropped out can be chosen again.
void OtherPlayers::DownloadedScores::PlayerUsed(uint32_t hash) {
    if (recentlyUsedPlayers.size() > kRecentlyUsedKept) recentlyUsedPlayers.pop_front();
    if (std::find(recentlyUsedPlayers.begin(), recentlyUsedPlayers.end(), hash) == recentlyUsedPlayers.end())
        recentlyUsedPlayers.push_back(hash);
}

// --- Per world -----------------------------------------------------------------------------------------------------

OtherPlayers::LeaderboardsForWorld::LeaderboardsForWorld(int32_t w)
    : globalDailyDistances(2 * w + 1, PlayerScope::Global, TimeScope::Today),
      friendsAlltimeDistances(2 * w + 1, PlayerScope::Friends, TimeScope::AllTime) {}

// The table grows to the number of worlds, but lists are made only for a world that is asked for.
// The pointer stays good until ResetLeaderboards.
OtherPlayers::LeaderboardsForWorld* OtherPlayers::GetLeaderboardsForWorld(int32_t worldIndex) {
    const size_t count = World::worlds().size();
    if (worldIndex < 0 || static_cast<size_t>(worldIndex) >= count) return nullptr;
    auto& worlds = Worlds();
    if (worlds.size() < count) worlds.resize(count);
    std::unique_ptr<LeaderboardsForWorld>& entry = worlds[static_cast<size_t>(worldIndex)];
    if (!entry) entry = std::make_unique<LeaderboardsForWorld>(worldIndex);
    return entry.get();
}

OtherPlayers::LeaderboardsForWorld* OtherPlayers::leaderboardsForCurrentWorld() {
    ::Game* g = ::Game::Instance();
    return g ? GetLeaderboardsForWorld(static_cast<int32_t>(g->currentWorldType())) : nullptr;
}

// Only the current world's timers run. Another world's lists pause until it is current again,
// though an answer already requested still reaches them.
void OtherPlayers::UpdateScores() {
    LeaderboardsForWorld* lists = leaderboardsForCurrentWorld();
    if (!lists) return;
    const float dt = ::Game::unscaledDeltaTime();
    lists->globalDailyDistances.Update(dt);
    lists->friendsAlltimeDistances.Update(dt);
}

// Pointers obtained from GetLeaderboardsForWorld dangle after this. The last served chunk and last
// friend are forgotten too, so chunks can be filled afresh.
void OtherPlayers::ResetLeaderboards() { Worlds().clear(); }

// --- The figures ---------------------------------------------------------------------------------------------------

OtherPlayers::OtherPlayer::OtherPlayer() = default;
// The destructor and moves are defaulted here because the header only forward-declares Figure, and
// unique_ptr needs the complete type to delete one.
OtherPlayers::OtherPlayer::~OtherPlayer() = default;
OtherPlayers::OtherPlayer::OtherPlayer(OtherPlayer&&) noexcept = default;
OtherPlayers::OtherPlayer& OtherPlayers::OtherPlayer::operator=(OtherPlayer&&) noexcept = default;

void OtherPlayers::Describe(engine::Type<OtherPlayers>& type) {
    type.Field("nameTagOffset", &OtherPlayers::nameTagOffset).Field("nameTagFontSize", &OtherPlayers::nameTagFontSize);
}

OtherPlayers::OtherPlayers() { otherPlayers.reserve(8); }
OtherPlayers::~OtherPlayers() = default;

// Tries to fill the chunk that lies kLookAhead in front of the distance reached. With chunks of 50
// and a distance of 143, `a` is 153 / 50 = 3, a friend must score above 43 and below 200, a
// stranger from 50 up to 249, and the figure stands at 150 + 25 + 2 = 177.
void OtherPlayers::CheckShouldSpawnNextDancer() {
    ::Game* g = ::Game::Instance();
    World* world = World::Instance();
    InventoryItem* reached = Inventory::DistanceReached();
    LeaderboardsForWorld* lists = leaderboardsForCurrentWorld();
    if (::Game::IsDemo || !g || !world || !world->allowOtherPlayers || !BiPed::Instance() || !lists || !reached) return;
    const int32_t D = static_cast<int32_t>(reached->Value());
    const int32_t C = ::Game::LengthPerChunk();
    if (C <= 0) return;
    const int32_t a = (D + kLookAhead) / C;
    // Chunks are served in rising order and at most once each, however many steps are taken inside
    // one.
    if (lists->lastDancerPlayerSpawnedInChunk >= a) return;

    PlayerScore taken;
    bool friendTaken = false;
    // Starting above the last friend placed keeps the same friend from being chosen twice.
    const PlayerScore mate = lists->friendsAlltimeDistances.GetFriendPlayerWithSuperiorScore(
        std::max(lists->lastSpawnedFriend.score, D - 2 * C));
    // A friend beyond the end of this chunk is left for a later one, and a stranger may take the
    // place. A score of 0 is the empty entry.
    if (mate.score != 0 && mate.score < C * (a + 1)) {
        taken = mate;
        friendTaken = true;
    } else {
        taken = lists->globalDailyDistances.GetNextUnusedUnfriendlyPlayerWithScoreInRange(C * (a - 2), C * (a + 2));
        if (taken.score > 0) lists->globalDailyDistances.PlayerUsed(taken.playerHash);
    }
    // Without a candidate the chunk is not marked, so a later step can try again once new scores
    // have arrived.
    if (taken.score <= 0) return;
    // The first friend ahead of the player's best is the one to beat.
    const bool oneToBeat = friendTaken && taken.score > D && lists->lastSpawnedFriend.score <= D;
    // Must follow the `oneToBeat` test, which compares with the friend placed before this one.
    if (friendTaken) lists->lastSpawnedFriend = taken;
    // Marked before the crack is looked up, so a chunk whose crack is missing or refuses
    // characters is used up and not retried on every step.
    lists->lastDancerPlayerSpawnedInChunk = a;

    const int32_t s = C * a + C / 2 + kIntoChunk;
    Ground* lane = Ground::MainPlayerInstance();
    Crack* crack = lane ? lane->ClosestCrackBeforePosition(g->GetWorldFromDistance(s)) : nullptr;
    if (!crack || !crack->allowMidgroundCharacters) return;
    const engine::Vec3 O = world->characterDepthOffset;
    // Across the walking strip from the camera, where no figure stands in front of a joint.
    const engine::Vec3 at{-(O.x + 1.0f), O.y, crack->maxPos() + crack->length * 0.5f + O.z};
    Place(taken, s, at, oneToBeat);
}

// Builds the parts into a local OtherPlayer and moves it into the vector last. Stand and figure
// are optional; the tag is made in any case once there is a scene and a world.
void OtherPlayers::Place(const PlayerScore& player, int32_t distance, const engine::Vec3& at, bool oneToBeat) {
    engine::Scene* scene = GetScene();
    World* world = World::Instance();
    InventoryItem* selected = Inventory::Instance().SelectedWorldType;
    if (!scene || !world) return;
    OtherPlayer p;
    p.pos = at;
    p.rotation = engine::math::AngleAxis(kQuarterTurn, engine::math::kUp);
    p.spawnedAtDistance = distance;
    p.worldSpawnedIn = selected ? static_cast<int32_t>(selected->Value()) : 0;
    p.isOneToBeat = oneToBeat;
    if (!world->characterStandSmall.empty())
        if (auto* stand = engine::Resources::Load<engine::Template>(world->characterStandSmall))
            p.stand = &scene->Instantiate(stand->Root(), nullptr, p.pos, engine::math::Identity());

    // A look naming a character this catalogue lacks is shown as the first character.
    const PlayerContext look(player.context);
    const collection::CharacterProperties* legs = CharacterOrFirst(look.legs);
    const collection::CharacterProperties* body = CharacterOrFirst(look.body);
    const collection::CharacterProperties* head = CharacterOrFirst(look.head);
    if (legs && body && head) {
        p.figure =
            std::make_unique<Figure>(legs->legs, body->body, head->head, look.isFemale, CharacterType::Bystander);
        // A figure that fails to load is dropped, while the stand and the tag with the player's
        // name remain.
        try {
            p.figure->Create(*scene, p.pos, p.rotation);
        } catch (const engine::AssetError& e) {
            engine::Log::Warning("A leaderboard player stands without a figure: {}", e.what());
            p.figure.reset();
        }
    }

    ::Game* g = ::Game::Instance();
    engine::SceneObject* root = g ? g->rootTransform.Get() : nullptr;
    engine::SceneObject& tagObject = scene->CreateObject("NameTag", root);
    tagObject.SetLayer(Layers::UI_World3D);
    FontRenderer& tag = tagObject.AddComponent<FontRenderer>();
    // The name is someone else's text: it goes in whole through the one placeholder, never as a format.
    p.tagText = TagText(player.displayName, look.bestScore);
    tag.text = "{0}";
    tag.stringToInsert = p.tagText;
    tag.alignment = {0.5f, 1.0f, 0.5f};
    tag.fontSize = nameTagFontSize;
    tag.castShadows = false;
    if (oneToBeat) {
        const GlobalReferences* refs = GlobalReferences::Instance();
        if (refs) tag.color = refs->opponentPlayerTextColor;
    }
    // A starting place only: OnFrame moves the tag to the head once that has a body. Without a
    // figure the tag stays here.
    tagObject.SetPosition(p.pos + nameTagOffset);
    tagObject.SetRotation(p.rotation * engine::math::AngleAxis(kHalfTurn, engine::math::kUp));
    p.nameTag = &tag;
    otherPlayers.push_back(std::move(p));
}

// Releases what the entry shows but leaves the entry in `otherPlayers`; the callers erase it. The
// figure goes first, so it is freed even when there is no scene.
void OtherPlayers::Remove(OtherPlayer& p) {
    p.figure.reset();
    engine::Scene* scene = GetScene();
    if (!scene) return;
    if (engine::SceneObject* stand = p.stand.Get()) scene->Destroy(*stand);
    if (FontRenderer* tag = p.nameTag.Get()) scene->Destroy(tag->Owner());
}

// `spawnedAtDistance` is a run distance, not a position, so it stays unchanged.
void OtherPlayers::Offset(const engine::Vec3& offset) {
    for (OtherPlayer& p : otherPlayers) {
        p.pos += offset;
        // The body is rebuilt around `p.pos`, which must already be shifted. Tag and stand add the
        // offset to their own positions, since the tag may have followed the head away from
        // `p.pos`.
        if (p.figure) p.figure->legs().RebaseWholeBody(p.pos, p.rotation);
        if (FontRenderer* tag = p.nameTag.Get()) tag->Owner().SetPosition(tag->Owner().Position() + offset);
        if (engine::SceneObject* stand = p.stand.Get()) stand->SetPosition(stand->Position() + offset);
    }
}

void OtherPlayers::OnFrame() {
    ::Game* g = ::Game::Instance();
    if (!g) return;
    // At a full level-back amount every body is frozen and the rest of the frame is skipped, so
    // downloads, removal and animation all pause.
    if (g->levelBackAmount() >= 1.0f) {
        for (OtherPlayer& p : otherPlayers)
            if (p.figure) p.figure->legs().ForAllBodies([](CharacterRigidbody& b) { b.SetKinematic(true); });
        return;
    }
    if (!::Game::IsDemo) UpdateScores();

    World* world = World::Instance();
    InventoryItem* reached = Inventory::DistanceReached();
    InventoryItem* selected = Inventory::Instance().SelectedWorldType;
    const int32_t stretch = world ? world->checkpointLength : 0;
    BiPed* player = BiPed::Instance();
    const int32_t d = player ? g->GetDistanceForWorldPosition(player->averageFootPos().z) : 0;
    const int32_t D = reached ? static_cast<int32_t>(reached->Value()) : 0;
    const int32_t worldNow = selected ? static_cast<int32_t>(selected->Value()) : 0;
    // Runs from the back, because erasing entry `i` shifts only the entries after it, which were
    // already checked.
    for (size_t i = otherPlayers.size(); i-- > 0;) {
        OtherPlayer& p = otherPlayers[i];
        bool gone = !world || !world->allowOtherPlayers || p.worldSpawnedIn != worldNow;
        // A world without checkpoint stretches keeps its figures until they are walked past.
        if (!gone && stretch > 0) {
            // With stretches of 100 and 230 reached, `r` is 2. A figure at 427 (stretch 4) goes at
            // once, one at 177 (stretch 1) goes when the feet reach 193, and one at 250 stays even
            // when walked past, as it shares the current stretch.
            const int32_t r = D / stretch, at = p.spawnedAtDistance / stretch;
            gone = at > r + 1 || (at != r && d >= p.spawnedAtDistance + kGoneAfter);
        } else if (!gone) {
            gone = d >= p.spawnedAtDistance + kGoneAfter;
        }
        if (!gone) continue;
        Remove(p);
        otherPlayers.erase(otherPlayers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (OtherPlayer& p : otherPlayers) {
        // Set again on each frame, which also frees the bodies that the level-back branch had
        // frozen.
        if (!p.figure) continue;
        // The feet stand still on the stand; the rest of the figure idles to the music.
        p.figure->legs().ForAllBodies([&](CharacterRigidbody& b) { b.SetKinematic(b.IsFoot); });
        p.figure->FrameUpdate();
        FontRenderer* tag = p.nameTag.Get();
        HeadSlice& head = p.figure->head();
        // The tag follows the moving head. Copying the offset and size every frame lets changed
        // authored values show at once.
        if (tag && head.connectFromBody) {
            tag->Owner().SetPosition(head.connectFromBody->Position() + nameTagOffset);
            tag->fontSize = nameTagFontSize;
        }
    }
}

void OtherPlayers::OnPhysicsStep() {
    for (OtherPlayer& p : otherPlayers)
        if (p.figure) p.figure->PhysicsStep(false);
}

// Stands and tags are separate scene objects, so clearing the vector alone would leave them in the
// scene.
void OtherPlayers::OnDestroy() {
    for (OtherPlayer& p : otherPlayers) Remove(p);
    otherPlayers.clear();
}

}  // namespace gameplay
