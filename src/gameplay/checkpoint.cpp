/*
 * Takes a checkpoint post from lying, through rising, to upright, with m_upRightAmount as the
 * state that OnFrame switches on. Enabling it runs SetUp, which finds the distance it stands for
 * and prepares its texts while hidden; OnFrame then compares that distance with the world's
 * DistanceReached. A post already passed on its first frame just stands, while one reached later
 * goes through Reach, which announces the coins, pays presents and schedules the texts on the
 * unscaled clock. Gold is decided at that moment, before anything that depends on it, and holds
 * until the post is disabled.
 */
#include "gameplay/checkpoint.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/announce.h"
#include "gameplay/crack.h"
#include "gameplay/fall_outcomes.h"
#include "gameplay/ground.h"
#include "gameplay/score.h"
#include "presentation/camera/main_camera.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"
#include "ui/text/translations.h"

namespace gameplay {

namespace {
constexpr float kLineProbe = 0.05f;  // Just past the line, so the crack found is the one that starts there.
constexpr float kDistanceProbe = 0.01f;
constexpr float kRisePerSecond = 4.0f;  // Upright in a quarter of a second.
constexpr float kLyingAngle = -90.0f;
constexpr float kShownLongAgo = -100.0f;  // An animation start so far back that the text is fully in.
constexpr float kCoinSpacing = 0.05f;
constexpr int32_t kMaxGrowingCoins = 9;
constexpr float kPresentDrop = 0.1f;
constexpr float kPresentFlight = Game::presentTimeToFly;
constexpr float kPresentSpawning = Game::presentExtraTime;
constexpr float kCollectedTextIn = 0.15f;
constexpr float kCollectedTextOut = 1.25f;
constexpr float kAfterPresents = 1.35f;
constexpr float kCheckpointWordShows = 2.0f;
constexpr float kMinWordIn = 0.4f;
// Counted from the word's start, on top of the time the word takes to animate in.
constexpr float kLevelTextAfterWord = 1.8f;
constexpr float kGrowingLevelHeight = 0.0625f;
constexpr int32_t kChineseSimplified = 5;

void Hide(const engine::Ref<FontRenderer>& f) {
    if (f) f->Owner().SetActive(false);
}

// Both times are absolute moments on the unscaled clock, not delays, so callers add Now()
// themselves. Activating comes with fresh times, so that a text used before does not replay its
// old ones.
void ShowFrom(const engine::Ref<FontRenderer>& f, float inAt, float outAt = -1.0f) {
    if (!f) return;
    f->Owner().SetActive(true);
    f->animateInStartingAtUnscaledTime = inAt;
    f->animateOutStartingAtUnscaledTime = outAt;
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

float Now() { return Game::unscaledTime(); }
}  // namespace

void Checkpoint::Describe(engine::Type<Checkpoint>& type) {
    type.Field("levelFont", &Checkpoint::levelFont)
        .Field("checkPointFont", &Checkpoint::checkPointFont)
        .Field("goalFont", &Checkpoint::goalFont)
        .Field("collectedFont", &Checkpoint::collectedFont)
        .Field("rotateTransform", &Checkpoint::rotateTransform)
        .Field("flag", &Checkpoint::flag)
        .Field("flagGold", &Checkpoint::flagGold)
        .Field("effects", &Checkpoint::effects)
        .Field("effectsGold", &Checkpoint::effectsGold)
        .Field("triggerSound", &Checkpoint::triggerSound)
        .Field("triggerSoundGold", &Checkpoint::triggerSoundGold)
        .Method("ResetCheckpoint", &Checkpoint::ResetCheckpoint);
}

// The world's sound wins only if it loads; a name that loads nothing falls through to the post's
// own sounds. It reads m_isGold, so the kind must be settled first.
SoundClip* Checkpoint::ReachedSound() const {
    World* w = World::Instance();
    if (w && !w->checkpointCompleteOverrideSound.empty())
        if (SoundClip* own = engine::Resources::Load<SoundClip>(w->checkpointCompleteOverrideSound)) return own;
    return m_isGold ? triggerSoundGold : triggerSound;
}

// Writes thousands as a decimal without trailing zeros: 999 gives "999m", 1500 gives "1.5km" and
// 1005 gives "1.005km".
std::string Checkpoint::DistanceText(int32_t d, bool chinese) {
    const char* metres = chinese ? "\xE7\xB1\xB3" : "m";
    const char* kilometres = chinese ? "\xE5\x8D\x83\xE7\xB1\xB3" : "km";
    if (d < 1000) return std::to_string(d) + metres;
    int32_t k = d / 1000, r = d % 1000;
    // Whole kilometres must leave here, because the loop below strips zeros by dividing and would
    // not end on a remainder of 0.
    if (r == 0) return std::to_string(k) + kilometres;
    // The padding is chosen before the zeros are stripped. For 1050 the remainder 50 gets "0" and
    // then shrinks to 5, giving "1.05km"; chosen afterwards, 5 would get "00".
    std::string pad = r < 10 ? "00" : r < 100 ? "0" : "";
    while (r % 10 == 0) r /= 10;
    return std::to_string(k) + "." + pad + std::to_string(r) + kilometres;
}

// Every checkpoint pays double; in the ever-growing worlds one more coin every third checkpoint, up to ten.
int32_t Checkpoint::GrowingWorldCoins(int32_t checkpointNumber) {
    // Numbers 0 to 2 pay 2 coins, 3 to 5 pay 4, and from 27 on the cap of 9 extra holds the pay at
    // 20. A negative number counts as 0.
    return 2 * (std::min(std::max(checkpointNumber / 3, 0), kMaxGrowingCoins) + 1);
}

void Checkpoint::OnEnable() {
    isFirstUpdate = true;
    SetUp();
}

// Going back to -1 arms the post again, since OnFrame tests for reaching only while the amount is
// negative.
void Checkpoint::OnDisable() {
    m_isGold = false;
    isFirstUpdate = true;
    m_upRightAmount = -1.0f;
}

// Disabling must come first: it clears the gold flag and the rise before SetUp hides the texts and
// picks the flag for a new start.
void Checkpoint::ResetCheckpoint() {
    OnDisable();
    OnEnable();
}

// Returns false with nothing set when there is no game or world, and switches the object off when
// its place is not a checkpoint.
bool Checkpoint::SetUp() {
    Game* g = Game::Instance();
    World* w = World::Instance();
    if (!g || !w) return false;
    float z = Owner().Position().z;
    Ground* lane = g->mainPlayerGround();
    Crack* c = lane ? lane->ClosestCrackBeforePosition(z + kLineProbe) : nullptr;
    // The slab before the line is the one whose completion reaches this checkpoint, so its
    // distance is used. In ever-growing worlds that is a slab count rather than a length, which
    // the fallback by position does not give.
    distanceRequired =
        c && c->prev() ? c->prev()->DistanceReachedForCrack() : g->GetDistanceForWorldPosition(z + kDistanceProbe);
    // A real checkpoint is its own last checkpoint; any other distance yields a different number.
    if (w->GetLastCheckpointAtDistance(distanceRequired) != distanceRequired) {
        engine::Log::Warning("Nooo");
        Owner().SetActive(false);
        return false;
    }
    if (checkPointFont) {
        Hide(checkPointFont);
        checkPointFont->translationKey =
            w->everIncreasingCheckpointSize ? Strings::CheckpointChallengeCheckpointText : Strings::Checkpoint;
    }
    if (collectedFont) {
        Hide(collectedFont);
        // The number goes into the placeholder when PayPresents knows the total.
        collectedFont->SetActualText("+{0}");
    }
    SetUpGoalText();
    SetUpLevelText();
    bool growing = w->everIncreasingCheckpointSize;
    // Only the flag for the lying post; OnFrame chooses again by m_isGold once the distance is
    // reached.
    SetActive(flag, !growing);
    SetActive(flagGold, growing);
    SetActive(effects, false);
    SetActive(effectsGold, false);
    return true;
}

// The way to the next unlock stand of this world, when one lies ahead.
void Checkpoint::SetUpGoalText() {
    // Cleared first so that a reset does not keep an old answer. The flag needs both a yes from
    // the rule and a distance above 0, and later decides whether the hidden text is shown.
    isThereAnUnlockAheadOfMe = false;
    int32_t ahead = 0;
    if (unlockAhead && unlockAhead(distanceRequired, ahead)) {
        if (goalFont) goalFont->numberToInsert = ahead;
        isThereAnUnlockAheadOfMe = ahead > 0;
    }
    Hide(goalFont);
}

// The first case that fits wins: a challenge, an ever-growing world's checkpoint number, the start
// label, then the plain distance. The text stays hidden until the post is reached.
void Checkpoint::SetUpLevelText() {
    if (!levelFont) return;
    Hide(levelFont);
    World* w = World::Instance();
    Game* g = Game::Instance();
    if (g && g->IsChallengeLoaded()) {
        SetUpChallengeText(*g);
        return;
    }
    if (w->everIncreasingCheckpointSize) {
        engine::SceneObject& o = levelFont->Owner();
        o.SetLocalPosition({o.LocalPosition().x, kGrowingLevelHeight, o.LocalPosition().z});
        levelFont->SetActualText(std::to_string(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(distanceRequired)));
        return;
    }
    int32_t chunk = Game::LengthPerChunk();
    // Compares whole chunks, so a checkpoint anywhere in the chunk where scoring starts is
    // labelled as the start. The check on chunk also keeps the division from a zero.
    if (chunk > 0 && distanceRequired / chunk == w->scoreStartDistance / chunk) {
        levelFont->translationKey = Strings::Start;
        return;
    }
    // Rounds down to a chunk's beginning: with chunks of 50, a distance of 120 reads as 100.
    int32_t d = chunk > 0 ? distanceRequired / chunk * chunk : distanceRequired;
    levelFont->SetActualText(DistanceText(d, Translations::currentLanguage() == kChineseSimplified));
}

// In a challenge the checkpoints up to where it starts name the opponent, whose name goes in as it is: a name
// is never read as a format.
void Checkpoint::SetUpChallengeText(const Game& g) {
    // A checkpoint exactly at the starting distance still names the opponent; those beyond it get
    // an empty text.
    if (g.ChallengeStartingDistance() < distanceRequired) {
        levelFont->SetActualText("");
        return;
    }
    std::string name;
    bool hasSetScore = false;
    g.FirstChallengeOpponent(name, hasSetScore);
    if (name.empty()) name = Strings::DefaultOpponentPlayerName.Translation();
    levelFont->translationKey =
        hasSetScore ? Strings::ChallengeCheckpointReplacement : Strings::ChallengeCheckpointReplacementSetScore;
    levelFont->stringToInsert = name;
}

// Falls back to the post's own position when its kind has neither effects nor flag. Reach asks
// while the effects are still switched off, so only their place matters.
engine::Vec3 Checkpoint::GetCoinPos() const {
    const engine::Ref<engine::SceneObject>& fx = m_isGold ? effectsGold : effects;
    if (fx) return fx->Position();
    const engine::Ref<engine::SceneObject>& f = m_isGold ? flagGold : flag;
    return f ? f->Position() : Owner().Position();
}

// Runs one state per frame: waiting below 0, rising from 0 to 1, upright at 1. Since the branches
// exclude each other, a post reached in this frame starts to rise in the next.
void Checkpoint::OnFrame() {
    World* w = World::Instance();
    if (m_upRightAmount < 0.0f && w && w->DistanceReached && w->DistanceReached->Value() >= distanceRequired) {
        Inventory& inventory = Inventory::Instance();
        // Read once at the moment of reaching, and before Reach, which needs it for the coins,
        // their origin and the sound.
        m_isGold = inventory.LastLevelRank && inventory.LastLevelRank->Value() > 0;
        if (isFirstUpdate)
            StandUpAtOnce();
        else
            Reach();
        SetActive(flag, !m_isGold);
        SetActive(flagGold, m_isGold);
    } else if (m_upRightAmount >= 0.0f && m_upRightAmount < 1.0f) {
        Rise();
    } else if (m_upRightAmount >= 1.0f) {
        DuckGoalTextUnderMenu();
    }
    if (rotateTransform) {
        // Clamping maps the waiting value of -1 to 0, the start of the swing. A lying share of 1
        // turns the post by -90 degrees and a share of 0 leaves it upright.
        float lying = 1.0f - Game::GetDistanceForTime(std::clamp(m_upRightAmount, 0.0f, 1.0f));
        rotateTransform->SetLocalRotation(engine::math::AngleAxis(lying * kLyingAngle, engine::math::kRight));
    }
    // Cleared last, because the reach branch uses it to tell a post passed earlier from one
    // reached in play.
    isFirstUpdate = false;
}

// Already passed when it came into view: it stands and pays nothing.
void Checkpoint::StandUpAtOnce() {
    // Jumps past the rise, so the effects that Rise would switch on stay off.
    m_upRightAmount = 1.0f;
    World* w = World::Instance();
    if (!w->isActivityWorldType(WorldType::AllWorlds)) ShowFrom(levelFont, kShownLongAgo);
    if (w->showCheckpointGoalText && isThereAnUnlockAheadOfMe) ShowFrom(goalFont, kShownLongAgo);
}

void Checkpoint::Reach() {
    Game* g = Game::Instance();
    World* w = World::Instance();
    Inventory& inventory = Inventory::Instance();
    if (inventory.GamesTotalWhenReachedLastCheckpoint && inventory.Games)
        inventory.GamesTotalWhenReachedLastCheckpoint->SetValue(inventory.Games->Value());
    // Leaves the waiting state, so the payment below can't run again until the post is disabled.
    m_upRightAmount = 0.0f;
    int32_t n = 2 * (m_isGold ? w->checkpointGoldCoinsAmount : w->checkpointNormalCoinsAmount);
    if (w->everIncreasingCheckpointSize)
        n = GrowingWorldCoins(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(distanceRequired));
    Announce(CheckpointCoinsPaid{GetCoinPos(), n, kCoinSpacing});
    float a = 0.0f;
    // Sets the delay to 1.35 seconds if presents are shown and leaves it at 0 otherwise; the texts
    // below start after it.
    PayPresents(a);
    float now = Now();
    float b = 0.0f;
    if (checkPointFont) {
        ShowFrom(checkPointFont, now + a, now + a + kCheckpointWordShows);
        // At least 0.4 seconds are allowed for the word. Without presents the distance then
        // appears no sooner than 1.8 + 0.4 = 2.2 seconds after the crossing, or after 1.8 if there
        // is no word to show.
        b = std::max(checkPointFont->EstimateAnimateTime(), kMinWordIn);
    }
    if (!w->isActivityWorldType(WorldType::AllWorlds)) ShowFrom(levelFont, now + a + kLevelTextAfterWord + b);
    if (w->showCheckpointGoalText && isThereAnUnlockAheadOfMe) ShowFrom(goalFont, now + a + kLevelTextAfterWord + b);
    MainCamera::PlaySound(ReachedSound(), AudioMixerType::UI, 1.0f);
    if (w->allowSpeedCheckpoints && g) g->DoSpeedup();
    Announce(CheckpointCrossed{distanceRequired, m_isGold});
}

// Present worlds pay the stretch's presents here, and the rest of the show waits for them.
void Checkpoint::PayPresents(float& textDelay) {
    // Leaving early keeps the caller's delay at 0, so the other texts do not wait.
    World* w = World::Instance();
    Score* score = Score::Instance();
    Game* g = Game::Instance();
    if (w->scoreType != World::ScoreType::COLLECTED || !score || score->collectedScore() <= 0 || !g) return;
    int32_t total = score->collectedScore() + Score::CollectedComboScore();
    engine::Vec3 from = Owner().Position() - engine::math::kUp * kPresentDrop;
    engine::Vec3 mid = g->AddHolidayPresents(total, from, false, kPresentFlight, kPresentSpawning);
    // Cleared after the total is taken, so the next checkpoint pays only what is collected from
    // here on. This happens even when there is no text to show the total.
    score->SetCollectedScore(0);
    if (!collectedFont) return;
    float now = Now();
    collectedFont->Owner().SetPosition({-1.0f, mid.y, mid.z});
    collectedFont->numberToInsert = total;
    ShowFrom(collectedFont, now + kCollectedTextIn, now + kCollectedTextOut);
    textDelay = kAfterPresents;
}

// In the Halloween world the mission stand's menu opens over the checkpoint's goal text, which ducks out of its way.
void Checkpoint::DuckGoalTextUnderMenu() {
    constexpr float kDuckedHeight = -0.3f;
    constexpr float kDuckPerFrame = 0.05f;
    Game* g = Game::Instance();
    if (!g || !goalFont || !goalFont->Owner().ActiveSelf() || g->currentWorldType() != WorldType::Halloween) return;
    engine::SceneObject& o = goalFont->Owner();
    engine::Vec3 p = o.LocalPosition();
    float target = g->inGameMenuState() != InGameMenuState::None ? kDuckedHeight : 0.0f;
    // Moves by a fixed step per frame, so the full 0.3 takes six frames; with the menu closed the
    // text returns to 0 the same way.
    o.SetLocalPosition({p.x, engine::math::MoveTowards(p.y, target, kDuckPerFrame), p.z});
}

void Checkpoint::Rise() {
    m_upRightAmount += kRisePerSecond * Game::unscaledDeltaTime();
    if (m_upRightAmount < 1.0f) return;
    // Removes any overshoot, so the upright state is exactly 1. OnFrame stops calling Rise from
    // then on, and the effects go on once, as the post comes to rest.
    m_upRightAmount = 1.0f;
    SetActive(m_isGold ? effectsGold : effects, true);
}

}  // namespace gameplay
