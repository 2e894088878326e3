/*
 * Runs the prize machine: a launch is paid for, a slice is drawn by weight, the wheel is steered
 * to the wedge of its rarity, and the figure is thrown towards its tile. Each way of starting goes
 * through CommonStart; StartLaunch then makes the draw and sets the wheel's speed. Frame steps
 * move camera, claw and wheel, while physics steps hold or throw the figure. These steps share a
 * set of time stamps in which a negative value means "not yet", and `m_hasStartedLaunch` bars a
 * second launch until LaunchFinished or a disable clears it.
 */
#include "collection/character_launcher_machine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "collection/launcher_objects.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/sound_collection.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

using collection::CharacterProperties;
using collection::CharacterSliceProperties;

namespace {

constexpr char kGacha[] = "Gacha";
// Made once: these names are too long to be built on the stack each time the wheel stops.
const std::string kLauncherSelected = "LauncherSelected", kGoodLauncherSelected = "GoodLauncherSelected";
// CalculateTilePositions lays the runway out by this number and GetPropsForTile divides by it to
// read a tile back, so both have to use the same one.
constexpr int32_t kSlicesPerCharacter = 3;
// The factors multiply one another. A new slice of base weight 2 with modifier 1, straight after a
// repeat and of another slice type than the latest, weighs 2 * 6 * 10 * 3 = 360.
constexpr int32_t kNewSliceFactor = 6;
constexpr int32_t kJustRepeatedFactor = 10;  // Straight after a repeat, a new slice is far likelier.
constexpr int32_t kRepeatedLastButOneFactor = 3;
constexpr int32_t kOwnedAgeLimit = 5;  // An owned slice weighs more the longer ago it was won, up to 5 times.
constexpr int32_t kLongWithoutRepeat = 5;
constexpr int32_t kOtherSliceTypeFactor = 3;

const std::vector<const CharacterProperties*>& NoCharacters() {
    // Static, since characters() returns a reference that callers go on reading after the call.
    static const std::vector<const CharacterProperties*> none;
    return none;
}

// Nearest integer, halves to the even neighbour, worked in double precision as the wheel's stops are.
int32_t Nearest(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// Accepts null and sets the state only when it differs, so it can be called repeatedly without
// switching the object again.
void Show(engine::SceneObject* o, bool active) {
    if (o && o->ActiveSelf() != active) o->SetActive(active);
}

}  // namespace

const std::vector<const CharacterProperties*>& CharacterLauncherMachine::LaunchType::characters() const {
    GlobalReferences* refs = GlobalReferences::Instance();
    return refs ? refs->GetCharacterRarityCollection(rarity).list : NoCharacters();
}

void CharacterLauncherMachine::LaunchType::Describe(engine::Type<LaunchType>& type) {
    // The rarity and the tile range are not among these fields: CalculateTilePositions works them
    // out from the order of the list.
    type.Field("wedgeMesh", &LaunchType::wedgeMesh)
        .Field("wedgeMeshInverted", &LaunchType::wedgeMeshInverted)
        .Field("coinsToAward", &LaunchType::coinsToAward)
        .Field("airFlyLength", &LaunchType::airFlyLength)
        .Field("chanceOfLandingOnTile", &LaunchType::chanceOfLandingOnTile)
        .Field("color", &LaunchType::color)
        .Field("rarityTranslation", &LaunchType::rarityTranslation);
}

void CharacterLauncherMachine::Describe(engine::Type<CharacterLauncherMachine>& type) {
    using M = CharacterLauncherMachine;
    type.Field("launchTypes", &M::launchTypes)
        .Field("overrideSelection", &M::overrideSelection)
        .Field("cameraPosition", &M::cameraPosition)
        .Field("cameraLookat", &M::cameraLookat)
        .Field("defaultCameraPosition", &M::defaultCameraPosition)
        .Field("defaultCameraLookat", &M::defaultCameraLookat)
        .Field("finalCameraPosition", &M::finalCameraPosition)
        .Field("finalCameraLookat", &M::finalCameraLookat)
        .Field("initialUICanvas", &M::initialUICanvas)
        .Field("doneUICanvas", &M::doneUICanvas)
        .Field("backUICanvas", &M::backUICanvas)
        .Field("collectedCapsuleTop", &M::collectedCapsuleTop)
        .Field("collectedCapsuleBottom", &M::collectedCapsuleBottom)
        .Field("collectedItemPosition", &M::collectedItemPosition)
        .Field("collectedItemRotationSpeed", &M::collectedItemRotationSpeed)
        .Field("finalCapsulePositionFromCamera", &M::finalCapsulePositionFromCamera)
        .Field("finalCapsuleDropInLandscape", &M::finalCapsuleDropInLandscape)
        .Field("wonSliceDropInLandscape", &M::wonSliceDropInLandscape)
        .Field("sparklesTransform", &M::sparklesTransform)
        .Field("newPieceText", &M::newPieceText)
        .Field("oldPieceText", &M::oldPieceText)
        .Field("unlockedCharacterText", &M::unlockedCharacterText)
        .Field("unlockedCharacterRarityText", &M::unlockedCharacterRarityText)
        .Field("unlockedCharacterAmountText", &M::unlockedCharacterAmountText)
        .Field("coinsAwardedText", &M::coinsAwardedText)
        .Field("cannotAffordText", &M::cannotAffordText)
        .Field("purchaseButtons", &M::purchaseButtons)
        .Field("groundedCameraFollowOffset", &M::groundedCameraFollowOffset)
        .Field("groundedCameraLookatHeight", &M::groundedCameraLookatHeight)
        .Field("capsuleOffset", &M::capsuleOffset)
        .Field("wheelSpinAudioSource", &M::wheelSpinAudioSource)
        .Field("clawMovementAudioSource", &M::clawMovementAudioSource)
        .Field("clawStopMovingSound", &M::clawStopMovingSound)
        .Field("typeHeightOffsets", &M::typeHeightOffsets)
        .Field("typeSpawnScales", &M::typeSpawnScales)
        .Field("followPlayerCameraDrag", &M::followPlayerCameraDrag)
        .Field("followPlayerCameraAcceleration", &M::followPlayerCameraAcceleration)
        .Field("rotatedToIndex", &M::rotatedToIndex)
        .Field("friction", &M::friction)
        .Field("launchVelocity", &M::launchVelocity)
        .Field("distancePerTile", &M::distancePerTile)
        .Field("firstTileOffset", &M::firstTileOffset)
        .Field("tileWidth", &M::tileWidth)
        .Field("baseThing", &M::baseThing)
        .Field("wedgeMaterial", &M::wedgeMaterial)
        .Field("capsuleRarityTexture", &M::capsuleRarityTexture)
        .Field("launcherTransform", &M::launcherTransform)
        .Field("bottomCapsuleMeshes", &M::bottomCapsuleMeshes)
        .Field("topCapsuleMeshes", &M::topCapsuleMeshes)
        .Field("bottomCoinCapsuleMesh", &M::bottomCoinCapsuleMesh)
        .Field("topCoinCapsuleMesh", &M::topCoinCapsuleMesh)
        .Field("spinnerTickSound", &M::spinnerTickSound)
        .Field("spinnerFinalTickSound", &M::spinnerFinalTickSound)
        .Field("openNewPrizeSound", &M::openNewPrizeSound)
        .Field("openOldPrizeSound", &M::openOldPrizeSound)
        .Field("tileMesh", &M::tileMesh)
        .Field("claw", &M::claw)
        .Field("clawArmLeft", &M::clawArmLeft)
        .Field("clawArmRight", &M::clawArmRight)
        .Field("launcherObjects", &M::launcherObjects)
        .Field("colliders", &M::colliders)
        .Field("greyTileColor", &M::greyTileColor)
        .Field("pickUpHeadSpeed", &M::pickUpHeadSpeed)
        .Field("pickUpHeadFriction", &M::pickUpHeadFriction)
        .Field("dragBellySpeed", &M::dragBellySpeed)
        .Field("dragBellyFriction", &M::dragBellyFriction)
        .Field("jumpDistanceCurve", &M::jumpDistanceCurve)
        .Field("jumpHeightCurve", &M::jumpHeightCurve)
        // Keyed by the machine's animation.
        .Field("shouldSelectedBeInverted", &M::shouldSelectedBeInverted)
        .Field("spawnUnlockedSlice", &M::spawnUnlockedSlice)
        .Field("spawnCoinRewards", &M::spawnCoinRewards)
        .Field("animatedAmountToAnimatableCamera", &M::animatedAmountToAnimatableCamera)
        .Field("animatedAmountToFinalCamera", &M::animatedAmountToFinalCamera)
        .Field("animatedAmountToGroundedCamera", &M::animatedAmountToGroundedCamera)
        .Method("PurchaseLaunch", &M::PurchaseLaunch)
        .Method("VantoPurchaseLaunch", &M::VantoPurchaseLaunch)
        .Method("LaunchWithoutSpin", &M::LaunchWithoutSpin)
        .Method("GiveCapsulePrize", &M::GiveCapsulePrize)
        .Method("BackPressed", &M::BackPressed)
        .Method("ContinuePressed", &M::ContinuePressed)
        .Method("StartLaunch", &M::StartLaunch)
        .Method("HitPlayer", &M::HitPlayer)
        .Method("PlayOpenCapsuleSound", &M::PlayOpenCapsuleSound)
        .Method("LaunchFinished", &M::LaunchFinished)
        .Method("ClearLaunch", &M::ClearLaunch);
}

// --- The runway ---

void CharacterLauncherMachine::CalculateTilePositions() {
    // With 4 and then 2 characters, the first rarity takes 4 * 3 + 1 = 13 tiles, 0 to 12, and the
    // second takes 7, 13 to 19. Tile 12 and tile 19 are the empty ones. Ranges touch without gaps,
    // which LaunchTypeIndexForTile relies on.
    int32_t tile = 0;
    for (size_t i = 0; i < launchTypes.size(); ++i) {
        LaunchType& type = launchTypes[i];
        // Rarities count from 1 while the list counts from 0. It is set before the characters are
        // counted, because characters() looks its list up by rarity.
        type.rarity = static_cast<int32_t>(i) + 1;
        type.firstTile = tile;
        // Three slices a character and one empty, grey tile at the end of every rarity.
        tile += type.numCharacters() * kSlicesPerCharacter + 1;
        type.onePastLastTile = tile;
    }
}

float CharacterLauncherMachine::GetPositionForTile(int32_t tile) const {
    // Tiles run along z from the machine's own position, so moving the machine moves the whole
    // runway.
    return Owner().Position().z + firstTileOffset + distancePerTile * static_cast<float>(tile);
}

int32_t CharacterLauncherMachine::GetTileForPosition(float z) const {
    if (distancePerTile == 0.0f) return 0;
    // The inverse of GetPositionForTile, rounded to the nearest tile. With the machine at z 0, an
    // offset of 2 and 1.5 per tile, z 8.6 gives 4.4 and so tile 4. The result is not clamped: it
    // can be negative or past the last tile.
    return Nearest((static_cast<double>(z) - firstTileOffset - Owner().Position().z) / distancePerTile);
}

int32_t CharacterLauncherMachine::LaunchTypeIndexForTile(int32_t tile) const {
    if (tile < 0) return -1;
    int32_t found = -1;
    // The last type that starts at or before the tile wins, so a tile past the runway's end still
    // gives the last type. GetPropsForTile does its own check for that end.
    for (size_t i = 0; i < launchTypes.size(); ++i)
        if (launchTypes[i].firstTile <= tile) found = static_cast<int32_t>(i);
    return found;
}

const CharacterLauncherMachine::LaunchType* CharacterLauncherMachine::GetLaunchTypeForTile(int32_t tile) const {
    int32_t i = LaunchTypeIndexForTile(tile);
    return i < 0 ? nullptr : &launchTypes[static_cast<size_t>(i)];
}

const CharacterSliceProperties* CharacterLauncherMachine::GetPropsForTile(int32_t tile) const {
    const LaunchType* type = GetLaunchTypeForTile(tile);
    if (!type) return nullptr;
    // The place within the rarity gives both character and slice. If the rarity starts at tile 13,
    // tile 17 has k = 4: character 4 / 3 = 1 and slice type 4 % 3 = 1.
    int32_t k = tile - type->firstTile;
    if (k >= type->onePastLastTile - type->firstTile - 1) return nullptr;  // the empty tile, or past the runway
    const auto& list = type->characters();
    size_t character = static_cast<size_t>(k / kSlicesPerCharacter);
    if (character >= list.size() || !list[character]) return nullptr;
    return list[character]->GetPropertiesForSliceType(k % kSlicesPerCharacter);
}

int32_t CharacterLauncherMachine::WedgeTypeIndexForRotation(float r) const {
    // The wheel's turn is counted in wedges and keeps growing over full turns. With 3 launch types
    // a turn of 7.6 rounds to 8, which is wedge 2.
    return Utils::Mod(Nearest(r), static_cast<int32_t>(launchTypes.size()));
}

const CharacterLauncherMachine::LaunchType* CharacterLauncherMachine::chosenLaunchType() const {
    LauncherObjects* stage = launcherObjects.Get();
    if (!stage) return nullptr;
    // The stage counts its types from 1, as SelectWedge sets them, so a selected type of 0 gives
    // index -1 and no launch type.
    int32_t i = stage->selectedType() - 1;
    return i >= 0 && i < static_cast<int32_t>(launchTypes.size()) ? &launchTypes[static_cast<size_t>(i)] : nullptr;
}

float CharacterLauncherMachine::amountThroughJump() const {
    if (hitPlayerAtTime < 0.0f) return 0.0f;
    const LaunchType* type = chosenLaunchType();
    // Goes from 0 at the hit to 1 at landing. With a flight of 4 seconds and a hit at time 10,
    // time 13 gives 0.75. Without a chosen type the flight is taken as 3 seconds.
    float length = type ? type->airFlyLength : 3.0f;
    if (length <= 0.0f) return 0.0f;
    return Utils::Clamp01((engine::Time::time - hitPlayerAtTime) / length);
}

float CharacterLauncherMachine::machineAmountOut() const {
    Game* game = Game::Instance();
    if (!game) return 0.0f;
    if (game->TransitionWithWorldAlreadyIn()) return 1.0f;
    // The machine stays fully out for the first half of the launcher's entry and moves during the
    // second: an amount of 0.5 or less gives 1, 0.75 gives 0.5 and 1 gives 0, before the curve is
    // applied.
    return Game::GetDistanceForTimeHalf(Utils::Clamp01(2.0f - 2.0f * game->launcherInAmount));
}

bool CharacterLauncherMachine::CanAfford() const { return Inventory::Instance().Coins->Value() >= kLaunchCost; }

// Nothing can be continued before the animation has set `spawnCoinRewards`. From then on a new
// piece is enough, while a repeat has to wait until its coins have appeared.
bool CharacterLauncherMachine::canContinue() const { return spawnCoinRewards && (gotNewPiece || hasSpawnedCoinReward); }

// --- The draw ---

void CharacterLauncherMachine::WeighCandidates(const std::vector<DrawCandidate>& candidates, const DrawRules& rules,
                                               std::vector<int64_t>& outCumulative) {
    const int32_t d = rules.unlockCount;
    // The number of unlocks since the last repeat: 0 straight after one, 1 after one more unlock.
    // When no repeat is recorded it is -1, which matches none of the boosts below.
    const int32_t s = rules.lastRepeatAt != 0 ? d - rules.lastRepeatAt : -1;
    const bool restricted = d == 0 || rules.overrideSelection >= 0;
    // The launch type that a restricted draw must come from: the override if there is one, else
    // type 0 for the very first unlock. That first draw is also held to slice type 0. With -1 the
    // draw is not restricted.
    const int32_t k = rules.overrideSelection >= 0 ? rules.overrideSelection : (d != 0 ? -1 : 0);
    outCumulative.clear();
    int64_t total = 0;
    for (const DrawCandidate& c : candidates) {
        // Worked in 64 bits, because the factors and the running total could outgrow 32.
        int64_t w = c.baseWeight;
        if (c.isMostRecent || c.unlockValue == -1) {
            w = 0;
        } else if (c.unlockValue == 0) {
            // The modifier is widened before it is multiplied, so the product itself is made in 64
            // bits.
            w *= static_cast<int64_t>(rules.newModifier) * kNewSliceFactor;
            if (s == 1) w *= kRepeatedLastButOneFactor;
            if (s == 0) w *= kJustRepeatedFactor;
        } else {
            // With 10 unlocks so far, a slice won as number 8 or 9 weighs 0, number 7 weighs its
            // base once, and number 3 or earlier five times. The slices won last therefore cannot
            // come straight back.
            w *= std::min(std::max(d - 2 - c.unlockValue, 0), kOwnedAgeLimit);
            if (s > kLongWithoutRepeat) w *= 2;
        }
        if (restricted && (c.launchType != k || (d == 0 && c.sliceType != 0))) w = 0;
        // Only multiplies, so a candidate already ruled out stays at 0. With no latest slice the
        // factor goes to every candidate and changes no odds.
        if (rules.mostRecentSliceType < 0 || c.sliceType != rules.mostRecentSliceType) w *= kOtherSliceTypeFactor;
        total += std::max<int64_t>(w, 0);
        // One entry is pushed for each candidate, even at weight 0, so that places here match
        // places in `candidates`. A weightless one repeats the total before it.
        outCumulative.push_back(total);
    }
    // Nothing weighs anything: every candidate counts the same.
    if (total == 0)
        for (size_t i = 0; i < outCumulative.size(); ++i) outCumulative[i] = static_cast<int64_t>(i) + 1;
}

int32_t CharacterLauncherMachine::PickCandidate(const std::vector<int64_t>& cumulative, int32_t randomValue) {
    // With no candidate there is nothing to divide by: nothing is drawn.
    if (cumulative.empty() || cumulative.back() <= 0) return -1;
    // The remainder falls in one candidate's share of the total. With running totals 6, 6, 9,
    // remainders 0 to 5 pick the first and 6 to 8 the third; the second weighs nothing and is
    // never picked, which is why the comparison is strict.
    int64_t r = static_cast<int64_t>(std::max(randomValue, 0)) % cumulative.back();
    for (size_t i = 0; i < cumulative.size(); ++i)
        if (cumulative[i] > r) return static_cast<int32_t>(i);
    return -1;
}

bool CharacterLauncherMachine::IsCandidate(const CharacterSliceProperties& slice, int32_t& ioHolidayCount,
                                           int32_t holidayIndex) const {
    const std::string& name = slice.characterProperties ? slice.characterProperties->name : std::string();
    bool holiday = availability.isHolidaySet && availability.isHolidaySet(name);
    // When a holiday launch is asked for, only the holiday slice with that number passes. The
    // count moves on for holiday slices alone, as `&&` skips it for others, so calls have to come
    // in tile order with the same counter.
    if (holidayIndex >= 0) return holiday && ioHolidayCount++ == holidayIndex;
    return !holiday && !(availability.isKeptOut && availability.isKeptOut(name));
}

// Weighs the tiles that hold a slice (of those, only the ones a launch may give when `ofLaunch`) and draws one by
// the stored random value: its place in `candidates`, or -1 when nothing weighs anything.
int32_t CharacterLauncherMachine::DrawFromTiles(bool ofLaunch, std::vector<DrawCandidate>& candidates) {
    // Reads the unlock values, the override and the stored random value, and uses up the override.
    // The stored random value is left as it is, so the same state draws the same slice again.
    Inventory& inventory = Inventory::Instance();
    const CharacterSliceProperties* mostRecent = nullptr;
    int32_t holidayIndex = availability.holidayLaunchIndex ? *availability.holidayLaunchIndex : -1;
    int32_t holidayCount = 0;
    for (int32_t t = 0; t < NumTiles(); ++t) {
        const CharacterSliceProperties* slice = GetPropsForTile(t);
        if (!slice) continue;
        int32_t u = slice->unlockedValue()->Value();
        // Looked for before the launch filter, so that the latest slice still sets the slice type
        // to avoid when it is not itself a candidate.
        if (u >= 1 && (!mostRecent || u > mostRecent->unlockedValue()->Value())) mostRecent = slice;
        if (ofLaunch && !IsCandidate(*slice, holidayCount, holidayIndex)) continue;
        // Cannot be -1 here: a tile that yields a slice has a launch type, so the index below is
        // in range.
        int32_t type = LaunchTypeIndexForTile(t);
        candidates.push_back(
            {t, type, slice->TypeIndex(), u, launchTypes[static_cast<size_t>(type)].chanceOfLandingOnTile, false});
    }
    // A holiday request serves one launch. It is cleared only after the loop, which compares each
    // slice with the copy taken above.
    if (ofLaunch && availability.holidayLaunchIndex) *availability.holidayLaunchIndex = -1;
    // Needs a second pass, because the latest slice is known only once every tile has been seen.
    for (DrawCandidate& c : candidates) c.isMostRecent = mostRecent && GetPropsForTile(c.tile) == mostRecent;

    DrawRules rules{inventory.CharacterUnlockCount->Value(), inventory.LastGotRepeatAtUnlockCount->Value(),
                    overrideSelection, newModifier, mostRecent ? mostRecent->TypeIndex() : -1};
    // Cleared once it has been copied into the rules, so an override steers a single draw.
    overrideSelection = -1;
    std::vector<int64_t> cumulative;
    WeighCandidates(candidates, rules, cumulative);
    return PickCandidate(cumulative, inventory.RandomValueForNextCharacterUnlock->Value());
}

void CharacterLauncherMachine::StartLaunch() {
    // Done afresh for each launch, so that the tile ranges match the character lists as they are
    // now.
    CalculateTilePositions();
    startLaunchAtTime = Game::unscaledTime();
    const float V = launchVelocity;
    velocity = V;
    const float lnF = std::log(friction);
    // A speed V that shrinks as V * friction^t covers -V / ln(friction) in all. With V 10 and
    // friction 0.5 that is about 14.4 wedges. The friction has to lie strictly between 0 and 1 for
    // the wheel to come to rest ahead.
    const float predicted = rotatedToIndex + V * (-1.0f / lnF);
    const int32_t N = static_cast<int32_t>(launchTypes.size());
    willLandOnSelection = Nearest(predicted) + engine::Random::Range(0, std::max(N, 1));
    const int32_t W0 = willLandOnSelection;

    std::vector<DrawCandidate> candidates;
    // Stays -1 when nothing is drawn; the wheel then still turns to the stop chosen above.
    desiredLandingTile = -1;
    int32_t drawn = DrawFromTiles(true, candidates);
    if (drawn >= 0) {
        const DrawCandidate& c = candidates[static_cast<size_t>(drawn)];
        desiredLandingTile = c.tile;
        static constexpr const char* kRarityNames[] = {"Common", "Uncommon", "Rare"};
        if (c.launchType >= 0 && c.launchType < 3)
            VantoCurrentAnalytics::customEventMetrics(kGacha, {{"Get", kRarityNames[c.launchType]}});
        // Keeps the full turns of the chosen stop and swaps the wedge within the last one. With 3
        // types, a stop of 14 and launch type 0 this gives 14 + 0 - 2 = 12, which is wedge 0. A
        // drawn candidate means there is at least one type, so N is not 0.
        willLandOnSelection = W0 + c.launchType - (W0 % N);
    }
    landedOnSelectedAtTime = -1.0f;
    // Reset after the draw has read it, so a raised modifier counts for one launch only.
    newModifier = 1;
    ApplyDrawToWheel(predicted);
}

void CharacterLauncherMachine::ApplyDrawToWheel(float predictedStop) {
    // Scaled so that the wheel's own slowing brings it to rest exactly on the drawn wedge.
    float span = predictedStop - rotatedToIndex;
    // The distance covered grows in step with the starting speed, so the speed is scaled by wanted
    // over predicted distance. From 2, with a predicted stop at 12 and a wanted one at 15, it
    // becomes 13 / 10 of `launchVelocity`.
    velocity = span == 0.0f ? 0.0f : launchVelocity * (static_cast<float>(willLandOnSelection) - rotatedToIndex) / span;
}

// Gives a slice at once, with no spin or flight. It draws over all slices, without the holiday and
// kept-out filter of a launch, and unlocks the result here.
void CharacterLauncherMachine::GiveCapsulePrize() {
    CalculateTilePositions();
    // Only tiles that hold a slice: an empty tile has nothing to give.
    std::vector<DrawCandidate> candidates;
    int32_t drawn = DrawFromTiles(false, candidates);
    if (drawn < 0) {
        engine::Log::Info("The prize machine has no slice to give");
        return;
    }
    const DrawCandidate& c = candidates[static_cast<size_t>(drawn)];
    desiredLandingTile = c.tile;
    const int32_t N = static_cast<int32_t>(launchTypes.size());
    willLandOnSelection = willLandOnSelection + c.launchType - (willLandOnSelection % N);
    GetPropsForTile(c.tile)->Unlock();
}

// --- Starting and ending a launch ---

void CharacterLauncherMachine::CommonStart() {
    // A landing tile of 0 or more means that the figure still stands out on the runway from the
    // launch before.
    if (playerLandedOnTile >= 0) {
        // Back under the claw: the camera and the landed capsule come back with the figure.
        engine::SceneObject* zPos = collectedCapsuleZPos.Get();
        engine::SceneObject* rest = defaultCameraPosition.Get();
        if (zPos && rest) {
            // Measured before anything moves: camera and capsule are then shifted by the same
            // distance, so the capsule keeps its place in the picture.
            float a = rest->Position().z - zPos->Position().z;
            MainCamera::SetInstancePos(MainCamera::InstancePos() + engine::math::kForward * a);
            zPos->SetPosition(zPos->Position() + engine::math::kForward * a);
        }
        ReturnFigureToClaw();
    }
    // Drops the last launch's hit, so that OnPhysicsStep holds the figure by the head again until
    // HitPlayer asks for a throw.
    hitPlayerAtTime = -1.0f;
    m_hasStartedLaunch = true;
    if (videoButtons.launchStarted) videoButtons.launchStarted();
    // Passes on how this launch is paid for, so each caller has to set `isVantoPurchaseLaunch`
    // before it calls CommonStart.
    if (videoButtons.launchPaidByVideo) videoButtons.launchPaidByVideo(isVantoPurchaseLaunch);
}

void CharacterLauncherMachine::SetTrigger(const char* trigger) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void CharacterLauncherMachine::PurchaseLaunch() {
    Show(coinsAwardedText ? &coinsAwardedText->Owner() : nullptr, false);
    Game* game = Game::Instance();
    // A refused press ends here with nothing charged or changed beyond the hidden coin text. The
    // started flag also stops a second press from paying twice during one launch.
    if (m_hasStartedLaunch || !CanAfford() || !game || !game->IsInLauncherSelect()) return;
    isVantoPurchaseLaunch = false;
    CommonStart();
    Inventory& inventory = Inventory::Instance();
    // Paid before the analytics below are sent, since they report the coins that are left.
    inventory.Coins->SetValue(inventory.Coins->Value() - kLaunchCost);
    inventory.WinAPrizePurchaseCount->SetValue(inventory.WinAPrizePurchaseCount->Value() + 1);
    Game::SendEngineAnalytics("prizeMachineOpened",
                              {{"coinsAfterPurchase", std::to_string(inventory.Coins->Value())},
                               {"prizesPurchased", std::to_string(inventory.WinAPrizePurchaseCount->Value())}});
    VantoCurrentAnalytics::customEventMetrics(kGacha, {{"Launch", "1"}});
    VantoCurrentAnalytics::customEventMetrics("CoinConsume", {{kGacha, "100"}});
    game->outcomes().Announce(PrizeLaunchStarted{PrizeLaunchStarted::Funding::Coins});
    // Starts the animation only. The draw and the wheel's speed are made in StartLaunch, which
    // this method does not call itself.
    SetTrigger("StartLaunch");
    hasSpawnedCoinReward = false;
    inventory.WinAPrizeSeenCountSinceAvaiable->SetValue(0);
}

void CharacterLauncherMachine::VantoPurchaseLaunch() {
    Show(coinsAwardedText ? &coinsAwardedText->Owner() : nullptr, false);
    Game* game = Game::Instance();
    // The same conditions as for a paid launch except for the price: no coins are needed and none
    // are taken.
    if (m_hasStartedLaunch || !game || !game->IsInLauncherSelect()) return;
    isVantoPurchaseLaunch = true;
    CommonStart();
    Inventory& inventory = Inventory::Instance();
    inventory.WinAPrizePurchaseCount->SetValue(inventory.WinAPrizePurchaseCount->Value() + 1);
    SetTrigger("StartLaunch");
    hasSpawnedCoinReward = false;
    inventory.WinAPrizeSeenCountSinceAvaiable->SetValue(0);
    game->outcomes().Announce(PrizeLaunchStarted{PrizeLaunchStarted::Funding::Video});
}

void CharacterLauncherMachine::LaunchWithoutSpin() {
    Game* game = Game::Instance();
    if (m_hasStartedLaunch || !game || !game->IsInLauncherSelect()) return;
    // A gift is nobody's video: its repeat pays.
    isVantoPurchaseLaunch = false;
    CommonStart();
    suppressInitialUI = true;
    Inventory& inventory = Inventory::Instance();
    inventory.WinAPrizePurchaseCount->SetValue(inventory.WinAPrizePurchaseCount->Value() + 1);
    hasSpawnedCoinReward = false;
    inventory.WinAPrizeSeenCountSinceAvaiable->SetValue(0);
    StartLaunch();
    // StartLaunch has just set a speed and cleared the landing time, so both are overwritten after
    // it. The wheel counts as stopped from this moment, and the drawn wedge is selected at once
    // below.
    velocity = 0.0f;
    landedOnSelectedAtTime = Game::unscaledTime();
    if (engine::Animator* a = animator.Get()) a->Play("MachineSpinning");
    SelectWedge(willLandOnSelection);
    game->outcomes().Announce(PrizeLaunchStarted{PrizeLaunchStarted::Funding::Free});
}

void CharacterLauncherMachine::SelectWedge(int32_t landing) {
    // With 3 types, a landing of 14 is wedge 2: the stage gets type 3 and, as it is the last
    // wedge, the animator gets the trigger for a good one. Other wedges use the plain trigger.
    int32_t m = WedgeTypeIndexForRotation(static_cast<float>(landing));
    if (LauncherObjects* stage = launcherObjects.Get()) stage->SetSelectedType(m + 1);
    if (engine::Animator* a = animator.Get())
        a->SetTrigger(m < static_cast<int32_t>(launchTypes.size()) - 1 ? kLauncherSelected : kGoodLauncherSelected);
}

void CharacterLauncherMachine::HitPlayer() {
    // Clears the last prize before the new flight. The hit itself is only requested here;
    // OnPhysicsStep sees the request and goes on to Throw.
    ClearLaunch();
    hitPlayerAtTime = kHitRequested;
}

void CharacterLauncherMachine::PlayOpenCapsuleSound() {
    // Depends on `gotNewPiece`, so it has to come after the prize is known and before ClearLaunch
    // resets it.
    MainCamera::PlaySound(gotNewPiece ? openNewPrizeSound : openOldPrizeSound, AudioMixerType::UI, 1.0f);
}

void CharacterLauncherMachine::LaunchFinished() {
    // Frees the machine for another launch but leaves the prize alone: `unlockedSlice` and
    // `gotNewPiece` are still needed by ContinuePressed.
    m_hasStartedLaunch = false;
    startLaunchAtTime = -1.0f;
    velocity = 0.0f;
    landedOnSelectedAtTime = -1.0f;
}

void CharacterLauncherMachine::ClearLaunch() {
    gotNewPiece = false;
    playerLandedOnTile = -1;
    playerLandedAtTime = -1.0f;
    // The coin reward flag is reset only together with a slice that was won; the methods that
    // start a launch reset it themselves.
    if (unlockedSlice) {
        unlockedSlice = nullptr;
        hasSpawnedCoinReward = false;
    }
}

void CharacterLauncherMachine::BackPressed() {
    // A figure in flight towards nothing would never land: a launch without a prize may be left at once.
    bool stuck = isStuck();
    if (m_hasStartedLaunch && !stuck) return;
    if (stuck) LaunchFinished();
    Game* game = Game::Instance();
    if (!game) return;
    engine::SceneObject* offer = initialUICanvas.Get();
    // Read before the game leaves the launcher, so that the metric tells which screen the press
    // came from.
    bool offerShown = offer && offer->ActiveInHierarchy();
    game->SetIsInLauncherSelect(false);
    VantoCurrentAnalytics::customEventMetrics(kGacha, {{offerShown ? "Back" : "RetryBack", "1"}});
}

void CharacterLauncherMachine::ContinuePressed() {
    if (!canContinue()) return;
    // Wears the slice just won. When only coins were given there is no slice, and the saved
    // selection stays as it was.
    if (unlockedSlice)
        if (InventoryItem* selection = Inventory::GetSelectionValueForSliceType(unlockedSlice->TypeIndex()))
            selection->SetValue(unlockedSlice->characterIndex());
    VantoCurrentAnalytics::customEventMetrics(kGacha, {{"Equip", "1"}});
    if (Game* game = Game::Instance()) game->SetIsInWorldSelect(true);
}

// --- Lifecycle ---

void CharacterLauncherMachine::OnCreate() {
    animator = Owner().GetComponent<engine::Animator>();
    headPos = Owner().Find("HeadPos");
    collectedCapsuleZPos = Owner().Find("CollectedCapsuleZPos");
    // The capsule's position object is looked for beneath its z object, so it moves along when
    // CommonStart shifts that one.
    if (collectedCapsuleZPos) collectedCapsulePos = collectedCapsuleZPos->Find("CollectedCapsulePos");
    CalculateTilePositions();
}

void CharacterLauncherMachine::OnEnable() {
    playerLandedOnTile = -1;
    // -1 stands for "has not happened". Zero would not do, as it is a valid time.
    playerLandedAtTime = startLaunchAtTime = hitPlayerAtTime = landedOnSelectedAtTime = -1.0f;
    suppressInitialUI = hasClawStoppedMoving = hasSpawnedCoinReward = m_hasStartedLaunch = false;
    velocity = 0.0f;
    if (launcherObjects) Show(&launcherObjects->Owner(), false);
    if (engine::AudioSource* loop = clawMovementAudioSource.Get()) loop->Stop();
    randomRotation = engine::Random::OnUnitSphere();
    for (auto& c : colliders)
        if (c) c->SetEnabled(false);
    collidersOn = false;
    notCollidingWithPlayerFrameCount = 0;
    wheelAtFrameStart = rotatedToIndex;
    // The first hook runs once in the machine's life and before the second, which runs at every
    // enable.
    if (!videoButtonsMade && videoButtons.machineStarted) videoButtons.machineStarted();
    videoButtonsMade = true;
    if (videoButtons.machineEnabled) videoButtons.machineEnabled();
}

void CharacterLauncherMachine::OnDisable() {
    ClearLaunch();
    startLaunchAtTime = hitPlayerAtTime = landedOnSelectedAtTime = -1.0f;
    m_hasStartedLaunch = false;
    // These amounts are keyed by the animation, so they are set back by hand; otherwise the next
    // enable would begin with the camera part of the way along.
    animatedAmountToAnimatableCamera = animatedAmountToFinalCamera = animatedAmountToGroundedCamera = 0.0f;
    velocity = 0.0f;
    if (launcherObjects) Show(&launcherObjects->Owner(), false);
    Show(claw.Get(), false);
    clawShown = false;
}

void CharacterLauncherMachine::OnFrame() {
    wheelAtFrameStart = rotatedToIndex;
    UpdateCameraOverride();
}

void CharacterLauncherMachine::OnAfterFrame() {
    float dt = engine::Time::deltaTime;
    // Taken before UpdateWheel, so that UpdateWheelSoundsAndWedges is given the wheel's place from
    // before this step.
    float before = rotatedToIndex;
    UpdateCameraOverride();
    UpdateOffer();
    UpdateClaw();
    UpdateMachineBody();
    UpdateWheel(dt);
    UpdateWheelSoundsAndWedges(before, dt);
    UpdateResult(dt);
    DrawRunway();
}

void CharacterLauncherMachine::OnPhysicsStep() {
    UpdateColliders();
    // A negative time other than the request means that the figure has not been hit and hangs by
    // its head. A pending request and a running flight both go to Throw.
    if (hitPlayerAtTime < 0.0f && hitPlayerAtTime != kHitRequested)
        HoldHead();
    else
        Throw();
}
