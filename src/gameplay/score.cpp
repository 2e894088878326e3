/*
 * Keeps the run's points and works out what the display, the saved best and the combo texts make
 * of them. Steps and combos both pass through SetScore, which also lifts the saved best; timed and
 * activity worlds compute their score from play time instead of reading the stored points.
 * ResetScore has to run before a run's first point, because SetScore relies on the note it takes
 * of the best at that moment. The combo texts share one spawning routine, and after each frame the
 * list of them is pruned before the display is updated.
 */
#include "gameplay/score.h"

#include "gameplay/realtime_score_sharing.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/activity_course.h"
#include "gameplay/biped.h"
#include "gameplay/ground.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/text/composite_format.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/strings.h"

namespace gameplay {

namespace {
constexpr float kTenthsPerSecond = 10.0f;
constexpr int32_t kMaxCollectedComboScore = 10;
constexpr float kComboTextShowsFor = 2.0f;   // Seconds before it animates out.
constexpr float kComboTextLivesFor = 3.5f;   // Seconds before it is gone.
constexpr float kComboOutlineShade = 0.75f;  // The outline is the combo colour, darker.
constexpr int32_t kComboGroup = 3;
constexpr float kTvScoreHeight = 0.43f;  // A television is watched from the sofa: the score sits lower.

bool IsTimed() {
    World* w = World::Instance();
    return w && w->scoreType == World::ScoreType::TIMED;
}

// Null without a world or when the world has no best item, so callers test it before use.
InventoryItem* SavedBest() {
    World* w = World::Instance();
    return w ? w->BestScore : nullptr;
}

float Now() { return Game::unscaledTime(); }
}  // namespace

void Score::Describe(engine::Type<Score>& type) {
    type.Field("bestScoreText", &Score::bestScoreText)
        .Field("presentIcon", &Score::presentIcon)
        .Field("timeIcon", &Score::timeIcon)
        .Field("iconSizePerFontSize", &Score::iconSizePerFontSize)
        .Field("comboTextPrefab", &Score::comboTextPrefab)
        .Field("comboSounds", &Score::comboSounds)
        .Field("comboSoundVolume", &Score::comboSoundVolume)
        .Field("scaleWhenInGame", &Score::scaleWhenInGame)
        .Field("screenPosWhenInGame", &Score::screenPosWhenInGame)
        .Field("screenPosWhenInGamePortrait", &Score::screenPosWhenInGamePortrait)
        .Field("screenPosWhenInMenu", &Score::screenPosWhenInMenu)
        .Field("cameraPositioner", &Score::cameraPositioner)
        .Field("menuTransform", &Score::menuTransform)
        .Field("menuFinalPosition", &Score::menuFinalPosition)
        .Field("coinFinalPosition", &Score::coinFinalPosition)
        .Field("scoreCounter", &Score::scoreCounter)
        .Field("coinCounter", &Score::coinCounter)
        .Field("coinCounterTransform", &Score::coinCounterTransform)
        .Field("coinCounterHeight", &Score::coinCounterHeight)
        .Field("coinCounterOffscreenHeight", &Score::coinCounterOffscreenHeight)
        .Method("ResetScore", &Score::ResetScore);
}

Score* Score::Instance() {
    Game* g = Game::Instance();
    return g ? g->score.Get() : nullptr;
}

void Score::OnCreate() {
    m_score = 0;
    // The coin counter is a rolling number too, and may come first among the children.
    std::vector<NumericCounter*> counters;
    Owner().GetComponentsInChildren(counters, true);
    // The first counter that is not the coin counter becomes the score's. With none, m_counter
    // stays empty, which its users check for.
    for (NumericCounter* c : counters) {
        if (c == coinCounter.Get()) continue;
        m_counter = c;
        break;
    }
    if (!cameraPositioner) cameraPositioner = Owner().GetComponentInParent<PositionInFrontOfCamera>();
    if (Game::isTV) screenPosWhenInGame.y = kTvScoreHeight;
    // Taken once, because PlaceCoinCounter multiplies it by the size factor every frame; scaling
    // the current value instead would compound.
    if (coinCounterTransform) defaultCounterScale = coinCounterTransform->LocalScale();
}

int32_t Score::score() const {
    // Rounds down to whole tenths: 12.37 seconds alive gives 123.
    if (IsTimed()) return static_cast<int32_t>(std::floor(kTenthsPerSecond * totalGameTime()));
    // The activity's time mission counts down in tenths from its allowance.
    if (World* w = World::Instance(); w && w->isActivityWorldType(WorldType::AllWorlds)) {
        const ActivityCourse& course = ActivityCourse::Current();
        int32_t target = course.AllowanceInTenths();
        // Without a figure nothing has been played yet, so the full allowance stands.
        if (!BiPed::Instance()) return target;
        float played = kTenthsPerSecond * engine::Time::kPhysicsStep * static_cast<float>(course.PhysicsStepsPlayed());
        // With an allowance of 300 and 45.7 tenths played, 45 are taken off and 255 remain.
        return target - static_cast<int32_t>(std::floor(played));
    }
    return m_score;
}

bool Score::CountsPresents() {
    World* w = World::Instance();
    return w && w->scoreType == World::ScoreType::COLLECTED;
}

int32_t Score::shownScore() const {
    if (!CountsPresents()) return score();
    Game* g = Game::Instance();
    if (!g) return m_score;
    int32_t onTheirWay = 0;
    for (const Game::Present& p : g->presentCollection())
        if (!p.gotoPlayer && p.time <= p.timeToFly) ++onTheirWay;
    // With 12 paid out, 2 in flight and 3 carried this gives 17. After a fall the carried ones
    // drop out and it gives 14, as those in flight still count.
    return m_score + onTheirWay + (g->HasPlayerDied() ? 0 : m_collectedScore);
}

void Score::SetScore(int32_t value) {
    if (value == m_score) return;
    m_score = value;
    InventoryItem* best = SavedBest();
    // Timed worlds stop here because their score is not m_score. Equalling the best does not count
    // as beating it.
    if (IsTimed() || !best || value <= best->Value()) return;
    // The best climbs along with the score, so its current value cannot tell whether there was one
    // to beat. That is why bestWasZero is fixed in ResetScore: from a best of 0, scores of 1 and
    // then 2 are both saved without marking a new best.
    best->SetValue(value);
    // A first run in a world has nothing to beat.
    if (!bestWasZero) isNewBest = true;
}

float Score::totalGameTime() const {
    BiPed* b = BiPed::Instance();
    return b ? b->totalTimeAliveStepping() : 0.0f;
}

int32_t Score::effectiveScore() {
    Game* g = Game::Instance();
    Score* s = Instance();
    if (!g || !s || !g->HasPlayerStartedStepping()) return 0;
    return s->score();
}

int32_t Score::CollectedComboScore() {
    Game* g = Game::Instance();
    Ground* lane = g ? g->mainPlayerGround() : nullptr;
    int32_t n = lane ? lane->lastCollectedComboNumber : 0;
    // A combo number of 3 gives 6; 7 would give 14 and is held at 10. Without a lane the result is
    // 0.
    return std::min(2 * n, kMaxCollectedComboScore);
}

void Score::AddStep(int32_t value) {
    // The score changes first, so that the packet built next carries the new total.
    SetScore(m_score + value);
    RealtimeScoreSharing::UpdateShareData();
    if (Game* g = Game::Instance())
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Game,
                                                  {{"Step", engine::EnumName(g->currentWorldType())}});
}

void Score::GiveCombo(int32_t value, int32_t comboNumber, float zPos) {
    RealtimeScoreSharing::UpdateShareData();
    if (value > 0) {
        // The sound index counts from zero, so a value of 1 plays the first clip.
        if (FontRenderer* text = SpawnComboText(Strings::Combo, value, comboNumber, value - 1)) {
            engine::SceneObject& o = text->Owner();
            o.SetLocalPosition(o.LocalPosition() + engine::Vec3(0.0f, 0.0f, zPos));
        }
        SetScore(m_score + value);
    }
}

FontRenderer* Score::ShowSpeedupComboText(Ground*, int32_t comboNumber, const engine::Vec3& pos) {
    // One clip further for each group of three: combo 3 gives index 0 and combo 9 gives index 2.
    FontRenderer* text = SpawnComboText(Strings::Faster, 0, comboNumber, comboNumber / kComboGroup - 1);
    if (!text) return nullptr;
    text->animateInTimePerLetter = std::abs(text->animateInTimePerLetter);
    engine::SceneObject& o = text->Owner();
    // Here pos is an offset from the place the template gives the text, whereas ShowComboText sets
    // the position outright.
    o.SetLocalPosition(o.LocalPosition() + pos);
    return text;
}

void Score::ShowComboText(Ground* ground, int32_t value, const engine::Vec3& pos) {
    int32_t n = ground ? ground->lastCollectedComboNumber : 0;
    // The present combo number counts whole groups, so it is multiplied by three to match the
    // colours of step combos: 2 takes the colour of combo 6 and the second clip, as a speed-up at
    // 6 does. The value is only printed, not added to the score.
    if (FontRenderer* text = SpawnComboText(Strings::Combo, value, n * kComboGroup, n - 1))
        text->Owner().SetPosition(pos);
}

FontRenderer* Score::SpawnComboText(const TranslationReference& key, int32_t number, int32_t colourCombo,
                                    int32_t soundIndex) {
    // Played before the checks below, so the sound is heard even when no text can be made.
    PlayComboSound(soundIndex);
    Game* g = Game::Instance();
    if (!comboTextPrefab || !GetScene()) return nullptr;
    engine::SceneObject& o = GetScene()->Instantiate(comboTextPrefab->Root());
    auto* text = o.GetComponentInChildren<FontRenderer>(true);
    if (!text) {
        // Without a text the copy would never reach the timed destruction below and would stay in
        // the scene.
        GetScene()->Destroy(o);
        return nullptr;
    }
    text->translationKey = key;
    text->numberToInsert = number;
    text->animateInStartingAtUnscaledTime = Now();
    text->animateOutStartingAtUnscaledTime = Now() + kComboTextShowsFor;
    engine::Color c = g ? g->GetColorForCombo(colourCombo) : engine::Color{};
    // Halfway from the combo colour to white: a channel of 0.2 becomes 0.6, while its outline gets
    // 0.15.
    text->color = {(c.r + 1.0f) * 0.5f, (c.g + 1.0f) * 0.5f, (c.b + 1.0f) * 0.5f, (c.a + 1.0f) * 0.5f};
    text->outlineColor = {c.r * kComboOutlineShade, c.g * kComboOutlineShade, c.b * kComboOutlineShade,
                          c.a * kComboOutlineShade};
    text->changeBlackToDefaultOutlineColour = false;
    spawnedComboTexts.emplace_back(text);
    // The list entry just added empties when the object goes, and OnAfterFrame then drops it.
    GetScene()->Destroy(o, kComboTextLivesFor);
    return text;
}

void Score::PlayComboSound(int32_t index) const {
    // Must come before the clamp: with no clips the upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    if (comboSounds.empty()) return;
    int32_t last = static_cast<int32_t>(comboSounds.size()) - 1;
    // Indices outside the list use its ends: with five clips, 7 plays the last and -1 the first.
    MainCamera::PlaySound(comboSounds[static_cast<size_t>(std::clamp(index, 0, last))], AudioMixerType::UI,
                          comboSoundVolume);
}

void Score::ResetScore() {
    m_score = 0;
    m_collectedScore = 0;
    isNewBest = false;
    InventoryItem* best = SavedBest();
    // Read before the run's first point can raise the best. A missing item counts as zero.
    bestWasZero = !best || best->Value() == 0;
    // Starts the short period in which ChooseForm holds the menu form until the player steps.
    resetAtUnscaledTime = Now();
    if (NumericCounter* c = m_counter.Get()) {
        c->drawZero = false;
        c->Reset();
    }
}

NumericCounter* Score::counter() const { return m_counter.Get(); }

void Score::ResetScoreCounter() {
    if (scoreCounter) scoreCounter->Reset();
}

void Score::UpdateBestScoreText() {
    if (!bestScoreText) return;
    Game* g = Game::Instance();
    bestScoreText->Owner().SetActive(!(g && g->IsChallengeLoaded()));
    InventoryItem* item = SavedBest();
    int32_t best = item ? item->Value() : 0;
    if (IsTimed()) {
        std::string format = Strings::BestScoreTimed.Translation();
        // The best is stored in tenths, so 123 is passed as 12 and 3. If the format cannot be
        // filled in, its raw text is shown.
        const FormatArg parts[] = {int64_t{best / 10}, int64_t{best % 10}};
        bestScoreText->SetActualText(FormatComposite(format, parts).value_or(format));
    } else {
        bestScoreText->translationKey = Strings::BestScore;
        bestScoreText->numberToInsert = best;
    }
}

bool Score::shouldShowNewBest() const {
    Game* g = Game::Instance();
    return isNewBest && g && g->HasPlayerDied() && g->timeSincePlayerLastDied() > 1.0f;
}

float Score::scaleWhenInMenu() const {
    Game* g = Game::Instance();
    constexpr float kSmallerInMenu = 0.75f;  // Room for the best time or the opponent beside it.
    // With the default size of 0.2 the menu size is 0.15; StyleCounter blends between the two.
    if ((g && g->IsChallengeLoaded()) || IsTimed()) return kSmallerInMenu * scaleWhenInGame;
    return scaleWhenInGame;
}

void Score::OnAfterFrame() {
    // Texts whose time ran out leave empty references, removed here so that the list holds live
    // ones only.
    std::erase_if(spawnedComboTexts, [](const engine::Ref<FontRenderer>& t) { return !t; });
    // A combo word belongs to the street it was earned on: a menu that takes the screen takes it away.
    Game* g = Game::Instance();
    if (g && !spawnedComboTexts.empty() && g->menuState() != MenuState::Gameplay &&
        g->menuState() != MenuState::Paused && GetScene()) {
        for (const engine::Ref<FontRenderer>& t : spawnedComboTexts)
            if (FontRenderer* text = t.Get()) {
                // The text may sit below the root of its copy, so the climb finds the whole copy
                // to destroy. This relies on copies having no parent of their own; otherwise that
                // parent would be destroyed too.
                engine::SceneObject* spawned = &text->Owner();
                while (spawned->Parent()) spawned = spawned->Parent();
                GetScene()->Destroy(*spawned);
            }
        // Emptied at once, so that the next frame does not destroy the same copies again.
        spawnedComboTexts.clear();
    }
    UpdateDisplay();
}

}  // namespace gameplay
