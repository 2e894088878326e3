/*
 * Answers questions about one world: whether it is unlocked or new, where its camera sits, where
 * its checkpoints lie and which speed-up sound to play. Progress is read from inventory items, and
 * a missing item counts as 0. The other checkpoint methods build on GetLastCheckpointAtDistance,
 * so they agree on where a stretch begins.
 */
#include "game/world/world.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "presentation/camera/main_camera.h"

namespace {

// The "new" badge on a world waits until the player knows the game.
constexpr int32_t kGamesBeforeNewIndicator = 10;
constexpr int32_t kCityDistanceBeforeNewIndicator = 60;
constexpr int32_t kLastPickableWorldType = 5;

int32_t Value(const InventoryItem* item) { return item ? item->Value() : 0; }

// Shared by all worlds; until it is set, an achievement locks nothing and only lockedForPreview
// does.
World::AchievementQuery s_achievementQuery = nullptr;

}  // namespace

void World::SetAchievementQuery(AchievementQuery query) { s_achievementQuery = query; }

bool World::IsUnlocked() const {
    if (lockedForPreview) return false;
    if (achievementId.empty() || !s_achievementQuery) return true;
    // An achievement the table does not know cannot be met, so it locks nothing.
    return s_achievementQuery(achievementId).value_or(true);
}

bool World::IsUnlockedOrIsCurrentChallengeWorld() const {
    // Not built yet: challenges. Without a current challenge this is whether the world is unlocked.
    return IsUnlocked();
}

bool World::HasBeenSeen() {
    // The item is fetched on first need and kept; a null result is looked up again on the next
    // call.
    if (!hasBeenSeenInvetoryItem) hasBeenSeenInvetoryItem = Inventory::Instance().GetItem(hasSeenItemName, 0);
    // Without an item the world counts as seen, which keeps the badge hidden.
    return !hasBeenSeenInvetoryItem || hasBeenSeenInvetoryItem->Bool();
}

void World::SetHasBeenSeen(bool seen) {
    // Called for its side effect: it fetches the item that is written below.
    HasBeenSeen();
    if (hasBeenSeenInvetoryItem) hasBeenSeenInvetoryItem->SetBool(seen);
}

bool World::ShouldShowNewIndicator() {
    World* city = GetWorldForType(WorldType::City);
    // The limits differ at the edge: ten games are too few and eleven are enough, while a city
    // distance of exactly 60 passes.
    return Value(Inventory::Instance().Games) > kGamesBeforeNewIndicator && city &&
           Value(city->DistanceReached) >= kCityDistanceBeforeNewIndicator && IsUnlocked() && !HasBeenSeen();
}

bool World::isActivityWorldType(WorldType type) const {
    if (type == WorldType::AllWorlds) return scoreType == ScoreType::COLLECTEDTIME;
    return static_cast<int32_t>(type) > kLastPickableWorldType;
}

bool World::isAutoRevive() const {
    // Not built yet: the activity's own death rule. Without it a COLLECTEDTIME world always revives by itself.
    return scoreType == ScoreType::COLLECTEDTIME;
}

engine::Vec3 World::CamPos(int32_t index) const {
    // The scale applies to the position alone; CamOffset returns its value unscaled.
    return Utils::GetClampedElementOrDefault(gameplayCameraPositions, index) * cameraDistanceScale;
}

engine::Vec3 World::CamOffset(int32_t index) const {
    return Utils::GetClampedElementOrDefault(gameplayCameraOffsets, index);
}

int32_t World::GetLastCheckpointAtDistance(int32_t distance) const {
    if (!everIncreasingCheckpointSize) return Utils::RoundedFloor(distance, checkpointLength);
    // Growing checkpoints lie at the running sums 1, 3, 6, 10: distance 8 has number 3, so the
    // last one is 6.
    return Utils::GetSumOfAllNumbersUpToNumber(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(distance));
}

int32_t World::GetNextCheckpointAtDistance(int32_t distance) const {
    using engine::math::WrapAdd;
    int32_t last = GetLastCheckpointAtDistance(distance);
    if (!everIncreasingCheckpointSize) return WrapAdd(last, checkpointLength);
    // The gap after checkpoint number n is n + 1 long: distance 8 gives 6 + 4 = 10.
    return WrapAdd(last, WrapAdd(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(distance), 1));
}

int32_t World::LastCheckpointDistance() const { return GetLastCheckpointAtDistance(Value(DistanceReached)); }
int32_t World::NextCheckpointDistance() const { return GetNextCheckpointAtDistance(Value(DistanceReached)); }

int32_t World::LastCheckpointChunk() const {
    if (chunkLength == 0) return 0;
    int32_t distance = LastCheckpointDistance();
    // The one quotient that does not fit in 32 bits.
    if (chunkLength == -1 && distance == INT32_MIN) return INT32_MIN;
    // Whole chunks only: a checkpoint at 45 with chunks of 20 gives chunk 2.
    return distance / chunkLength;
}

bool World::AreDistancesInSameCheckpoint(int32_t a, int32_t b) const {
    return GetLastCheckpointAtDistance(a) == GetLastCheckpointAtDistance(b);
}

int32_t World::DistanceReachedBaseValue() const { return Value(DistanceReached); }

void World::LoadSpeedupSounds() const {
    for (const std::string& path : speedupSounds)
        if (!path.empty()) engine::Resources::Load<engine::AudioClip>(path);
}

void World::PlaySpeedupSound(int32_t level, float volume) const {
    if (speedupSounds.empty()) return;
    // With three sounds, level 7 plays the last and level -1 the first. The empty list must be
    // ruled out beforehand, or the upper bound would be -1, below the lower one.
    size_t index = static_cast<size_t>(std::clamp<int32_t>(level, 0, static_cast<int32_t>(speedupSounds.size()) - 1));
    if (speedupSounds[index].empty()) return;
    if (auto* clip = engine::Resources::Load<engine::AudioClip>(speedupSounds[index]))
        MainCamera::PlaySound(clip, AudioMixerType::UI, volume);
}
