// Coins and presents. A coin is credited to the wallet the moment it is collected and then shown flying to a
// counter; presents fly along arcs to or from the player. Both are plain values drawn immediately each frame.

#include <algorithm>
#include <cmath>

#include "collection/mission.h"
#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "foundation/destroy_after_time.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/scene_render.h"
#include "presentation/sound/sound_collection.h"

namespace {

// Applied before the vector is normalised, so the final part can be slightly smaller: a flat (1,
// 0, 0) becomes (1, 0.3, 0), then about (0.96, 0.29, 0).
constexpr float kMinimumLaunchComponent = 0.3f;  // Up-only and forwards-only coins start at least this steeply.
constexpr float kLaunchSpeed = 0.25f;            // Units per 1/60 s...
constexpr float kLaunchSpeedSpread = 0.8f;       // ...times this to a power of -1 to 1.
constexpr float kFreeFlight = 0.6f;              // Seconds a coin tumbles before it is pulled in...
constexpr float kPullIn = 0.4f;                  // ...and seconds it takes to arrive.
// Shapes the pull-in as (100^u - 1) / 99, which starts gently and ends hard: halfway through the
// pull-in (u = 0.5) it has reached only 9 / 99, about 0.09.
constexpr float kPullSteepness = 100.0f;
constexpr float kVelocityFriction = 0.9f;  // Per 1/60 s.
constexpr float kSpinFriction = 0.8f;
constexpr float kFloor = 0.1f;
constexpr float kBounce = 0.95f;
// Scales the cross product of the coin's up axis and its direction of travel, and the result is
// added to the angular velocity.
constexpr float kTipOver = 5.5f;
// In turns per frame, so a coin spins at most 18 degrees between two draws, however fast it moves.
constexpr float kMaxSpinStep = 0.05f;
constexpr float kSparklesPerSecond = 15.0f;
constexpr float kSparkleScatter = 0.2f;
constexpr float kSparkleScaleVariance = 0.75f;
// This and the next value are points on the eased pull from 0 to 1, not seconds.
constexpr float kFullSizeUntil = 0.5f;
constexpr float kGoneAt = 0.95f;
// A gift bursts a hundred coins at once. The pools are sized for that, once, so a delivery allocates nothing as
// it flies; past the ring's size the newest sparkle takes the oldest one's place.
constexpr size_t kCoinsPerValueInFlight = 160;
// Counts different coin values, not coins. A ninth value still works, but the outer list then has
// to grow.
constexpr size_t kCoinValuesInFlight = 8;
constexpr size_t kSparklePoolSize = 48;
constexpr float kSparkleLifetime = 0.3f;  // Seconds, when the template does not say.
constexpr float kPresentReuseTime = 0.75f;
constexpr float kArcPi = 3.14f;  // The arcs were tuned with this value of pi.
const engine::Vec3 kPresentOffFromPelvis{0.3f, 0.3f, 0.1f};

float Smallest(float a, float b) { return a < b ? a : b; }

// Twice the anchor minus the camera is the camera mirrored through the anchor: with the camera at
// z = 0 and the counter at z = 5, the target is z = 10. Without an anchor the target is the world
// origin.
engine::Vec3 TargetBehind(const engine::Ref<engine::SceneObject>& anchor) {
    // As far behind the counter as the camera is in front of it, so that coins fly straight into it.
    if (!anchor) return engine::Vec3(0.0f);
    return 2.0f * anchor->Position() - MainCamera::InstancePos();
}

// Mirrors a random direction into the allowed half instead of drawing again, then normalises it so
// that the caller's speed alone sets how fast the coin leaves.
engine::Vec3 LaunchDirection(bool upOnly, bool forwardsOnly) {
    engine::Vec3 d = engine::Random::OnUnitSphere();
    if (upOnly) d.y = std::fmax(std::fabs(d.y), kMinimumLaunchComponent);
    if (forwardsOnly) d.z = std::fmax(std::fabs(d.z), kMinimumLaunchComponent);
    float length = glm::length(d);
    return length > 0.00001f ? d / length : engine::Vec3(0.0f);
}

}  // namespace

// t is the fraction of the flight, not seconds. The straight part runs from origin to destination,
// and the sine adds the whole offset at t = 0.5 and almost none at either end.
engine::Vec3 Game::Present::PosAtTime(float t) const {
    return origin + (destination - origin) * Utils::Clamp01(t) + offset * std::sin(kArcPi * t);
}

// Books the full value first, then queues one Coin per piece. The queued coins are for show:
// UpdateCoins moves and removes them without touching the wallet again.
void Game::AddCollectedCoins(int32_t valuePerCoin, const engine::Vec3& position, const engine::Quat& rotation,
                             Coin::Destination destination, int32_t count, float timeDelayBetweenEachCoin, bool upOnly,
                             bool forwardsOnly) {
    CoinCollection* collection = nullptr;
    // A list is added only when this search fails, so each value has one list. UpdateCoins empties
    // lists but leaves them in place, and a later coin of the same value finds its storage ready.
    for (CoinCollection& c : m_coinCollections)
        if (c.valuePerCoin == valuePerCoin) collection = &c;
    if (!collection) {
        if (m_coinCollections.capacity() == 0) m_coinCollections.reserve(kCoinValuesInFlight);
        // The null mesh makes UpdateCoins draw this value with the shared CoinMesh.
        m_coinCollections.push_back({valuePerCoin, nullptr, {}});
        // The pointer is taken after push_back, because growing the vector would move its elements
        // and leave an earlier pointer dangling.
        collection = &m_coinCollections.back();
        collection->coins.reserve(kCoinsPerValueInFlight);
    }
    int32_t value = engine::math::WrapMul(valuePerCoin, count);
    Inventory& inventory = Inventory::Instance();
    // A wallet at its limit stays full: wrapping round would empty it.
    inventory.Coins->Add(value);
    // The run's total and the event's step count take the value, not the number of pieces: five
    // coins of 10 count as 50.
    m_thisGame.SetCoinsCollected(engine::math::WrapAdd(m_thisGame.coinsCollected(), value));
    VantoHalloweenManager::Instance().addStepCount(MissionItemBase::MissionSaveType::Coins, value);
    for (int32_t i = 0; i < count; ++i) {
        Coin coin;
        coin.destination = destination;
        coin.position = position;
        coin.rotation = rotation;
        // The random exponent spreads speeds evenly by ratio round 0.25, from 0.25 * 0.8 = 0.2 up
        // to 0.25 / 0.8 = 0.3125.
        float speed = kLaunchSpeed * std::pow(kLaunchSpeedSpread, engine::Random::Range(-1.0f, 1.0f));
        coin.velocity = LaunchDirection(upOnly, forwardsOnly) * speed;
        // Staggers the launch: with a delay of 0.1 the fourth coin (i = 3) starts 0.3 seconds from
        // now. Until then UpdateCoins neither moves nor draws it.
        coin.collectedAtTime = engine::Time::time + static_cast<float>(i) * timeDelayBetweenEachCoin;
        collection->coins.push_back(coin);
    }
}

void Game::AddCollectedCoin(const engine::Vec3& position, const engine::Quat& rotation, Coin::Destination destination,
                            int32_t count, float timeDelayBetweenEachCoin, bool upOnly, bool forwardsOnly,
                            int32_t coinValue) {
    AddCollectedCoins(coinValue, position, rotation, destination, count, timeDelayBetweenEachCoin, upOnly,
                      forwardsOnly);
}

// Splits a total into equal coins plus one coin for the rest, so that nothing is lost to rounding:
// 105 over 10 coins gives ten of 10 and one of 5. The odd coin is a separate call, so it starts at
// once instead of queuing behind the others.
void Game::AddCollectedCoinsMixed(int32_t totalValue, const engine::Vec3& position, const engine::Quat& rotation,
                                  Coin::Destination destination, int32_t count, float timeDelayBetweenEachCoin,
                                  bool upOnly, bool forwardsOnly) {
    // Capping the count at the total keeps every coin worth at least 1: a total of 3 asked for as
    // 10 coins becomes three coins of 1.
    int32_t n = std::min(count, totalValue);
    int32_t each = n > 0 ? totalValue / n : 0;
    AddCollectedCoins(each, position, rotation, destination, n, timeDelayBetweenEachCoin, upOnly, forwardsOnly);
    // With a count of zero there is nothing to divide by, so the whole total goes out as a single
    // coin.
    int32_t remainder = n > 0 ? totalValue % n : totalValue;
    if (remainder > 0)
        AddCollectedCoins(remainder, position, rotation, destination, 1, timeDelayBetweenEachCoin, upOnly,
                          forwardsOnly);
}

// Sums the coins still in the lists, including those waiting for their delay. The wallet already
// holds this value, so adding it to the balance would count it twice.
int32_t Game::transientCollectedCoinValue() const {
    int32_t total = 0;
    for (const CoinCollection& c : m_coinCollections)
        total =
            engine::math::WrapAdd(total, engine::math::WrapMul(c.valuePerCoin, static_cast<int32_t>(c.coins.size())));
    return total;
}

int32_t Game::totalNumberOfTransientCollectedCoinEntities() const {
    int32_t total = 0;
    for (const CoinCollection& c : m_coinCollections) total += static_cast<int32_t>(c.coins.size());
    return total;
}

// Runs each coin through waiting, free flight, pull-in and arrival, all worked out from its age,
// then lets the sparkles age. Needs GlobalReferences to exist as soon as a coin is in flight.
void Game::UpdateCoins() {
    engine::Vec3 mainTarget = TargetBehind(coinMesh_MainMenu);
    engine::Vec3 postLaunchTarget = TargetBehind(coinMesh_PostLaunch);
    float dt = engine::Time::deltaTime;
    // The frame's length in steps of 1/60 s, the unit of the speeds and frictions: 1 at 60 frames
    // per second, 2 at 30.
    float k = 60.0f * dt;
    // Cleared by any coin met below, even a waiting one or one that lands in this frame, so it
    // turns true in the first update that starts with empty lists.
    m_areCoinsFinished = true;
    GlobalReferences* refs = GlobalReferences::Instance();
    for (CoinCollection& collection : m_coinCollections) {
        MeshAsset* mesh = collection.coinMesh ? collection.coinMesh : refs->CoinMesh;
        for (size_t i = 0; i < collection.coins.size();) {
            m_areCoinsFinished = false;
            Coin& coin = collection.coins[i];
            float age = engine::Time::time - coin.collectedAtTime;
            if (age <= 0.0f) {
                ++i;
                continue;
            }
            if (!coin.hasBeenCollected) {
                RandomSoundCollectionHelper::PlayNextSound(coinsGetSound, AudioMixerType::UI, 1.0f);
                coin.hasBeenCollected = true;
            }
            // A post-launch coin whose counter is missing goes to the main one, as its own target
            // would be the world origin.
            bool postLaunch = coin.destination == Coin::Destination::CoinCounter_PostLaunch && coinMesh_PostLaunch;
            // Stays 0 until the coin is 0.6 seconds old and reaches 1 at 1.0 second.
            float u = Utils::Clamp01((age - kFreeFlight) / kPullIn);
            float p = Utils::Clamp01((std::pow(kPullSteepness, u) - 1.0f) / (kPullSteepness - 1.0f));
            if (p >= 1.0f) {
                // Arrived: the last coin takes its place, so the order is not kept and this index is looked at again.
                coin = collection.coins.back();
                // The reference may now point past the end of the list, so the coin must not be
                // used after this.
                collection.coins.pop_back();
                RandomSoundCollectionHelper::PlayNextSound(coinsReachedDestinationSound, AudioMixerType::UI, 1.0f);
                continue;
            }
            FlyCoin(coin, age, p, postLaunch ? postLaunchTarget : mainTarget, k, dt);
            // Full size up to p = 0.5, a quarter at 0.725 and nothing from 0.95, so the coin has
            // vanished before it is removed at 1.
            float shrink = Utils::Squared(Utils::Clamp01((kGoneAt - p) / (kGoneAt - kFullSizeUntil)));
            DrawCoin(coin, mesh, shrink);
            ++i;
        }
    }
    // Runs after the coins, so a sparkle born in this frame is drawn in it, and runs without coins
    // too, so the last sparkles can fade out.
    UpdateSparkles();
}

// Moves one coin by one frame. The new position is worked out first and stored last, because the
// tipping, the spin and the sparkles all depend on the step between old and new.
void Game::FlyCoin(Coin& coin, float age, float p, const engine::Vec3& target, float k, float dt) {
    // Raising the friction to k makes it independent of the frame rate: 0.9 for one step, 0.81 for
    // a frame twice as long.
    coin.velocity *= std::pow(kVelocityFriction, k);
    engine::Vec3 moved = coin.position + coin.velocity * 0.5f * k;
    // Closes the share p of the remaining gap per 1/60 s. At p = 0.5 and k = 2 that is 1 - 0.5 *
    // 0.5 = 0.75, the same as two single steps; while p is 0 the coin flies freely.
    float pull = Utils::Clamp01(1.0f - std::pow(1.0f - p, k));
    moved += (target - moved) * pull;
    // The height is set back to the floor along with the bounce; a coin left below it could have
    // its velocity flipped again in the next frame.
    if (moved.y < kFloor) {
        coin.velocity.y *= -kBounce;
        moved.y = kFloor;
    }
    // Measured after the pull and the floor, so the coin turns with its real movement and not just
    // its launch velocity.
    engine::Vec3 delta = moved - coin.position;
    float dist = glm::length(delta);
    if (dist > 0.001f) {
        // The coin tips over in its direction of travel.
        engine::Vec3 up = coin.rotation * engine::math::kUp;
        // The cross product shrinks to zero as the coin's up axis lines up with its travel, so the
        // tipping fades by itself.
        coin.angularVelocity += glm::cross(up, delta / dist) * kTipOver;
    }
    // Spin follows the distance moved, but a slow coin still turns by the frame time: at 60 frames
    // per second at least 1/60 of a turn, or 6 degrees.
    float spinStep = Smallest(std::fmax(dist, dt), kMaxSpinStep);
    SpawnSparkles(coin, age, moved);
    coin.angularVelocity *= std::pow(kSpinFriction, k);
    // The vector's length is the angle and its direction the axis, so a near-zero one is skipped
    // to avoid dividing by it. The new turn goes on the left because the axis is in world space,
    // and normalising stops rounding errors from building up.
    float w = glm::length(coin.angularVelocity);
    if (w > 0.001f)
        coin.rotation =
            engine::math::Normalised(engine::math::AngleAxis(k * w, coin.angularVelocity / w) * coin.rotation);
    // Kept apart from the rotation, so this turning does not disturb the up axis used for tipping.
    coin.spin += spinStep;
    coin.position = moved;
}

void Game::SpawnSparkles(Coin& coin, float age, const engine::Vec3& at) {
    int32_t due = Utils::FloorToInt(age * kSparklesPerSecond);
    while (coin.sparklesSpawned < due) {
        SpawnSparkle(at + engine::Random::InsideUnitSphere() * kSparkleScatter,
                     Utils::RandomScalar(kSparkleScaleVariance));
        ++coin.sparklesSpawned;
    }
}

void Game::SpawnSparkle(const engine::Vec3& at, float scale) {
    // Must come before the indexing and the modulo below, neither of which works on an empty pool.
    if (m_sparkles.empty()) m_sparkles.resize(kSparklePoolSize);
    Sparkle& sparkle = m_sparkles[m_nextSparkle];
    m_nextSparkle = (m_nextSparkle + 1) % m_sparkles.size();
    sparkle = {at, scale, 0.0f};
}

// Expired sparkles keep their slots in the ring, so the live ones are told by age, with the same
// lifetime rule as UpdateSparkles.
int32_t Game::liveSparkleCount() const {
    const DestroyAfterTime* timer =
        sparklePoolable ? sparklePoolable->Root().GetComponent<DestroyAfterTime>() : nullptr;
    const float lifetime = timer ? timer->afterTime : kSparkleLifetime;
    return static_cast<int32_t>(
        std::count_if(m_sparkles.begin(), m_sparkles.end(), [lifetime](const Sparkle& s) { return s.age < lifetime; }));
}

// Sparkles are values drawn straight from the template's mesh, for as long as its timer would have kept it.
void Game::UpdateSparkles() {
    if (m_sparkles.empty()) return;
    // Without a template the sparkles still age and expire, but are not drawn.
    const engine::SceneObject* look = sparklePoolable ? &sparklePoolable->Root() : nullptr;
    const engine::MeshRenderer* renderer = look ? look->GetComponent<engine::MeshRenderer>() : nullptr;
    const DestroyAfterTime* timer = look ? look->GetComponent<DestroyAfterTime>() : nullptr;
    const float lifetime = timer ? timer->afterTime : kSparkleLifetime;
    const engine::Quat rotation = look ? look->LocalRotation() : engine::math::Identity();
    for (Sparkle& sparkle : m_sparkles) {
        if (sparkle.age >= lifetime) continue;
        sparkle.age += engine::Time::deltaTime;
        // Checked again after ageing, so a sparkle that runs out in this frame is not drawn. A
        // renderer also implies a template, which the draw below relies on when it reads the
        // layer.
        if (sparkle.age >= lifetime || !renderer || !renderer->GetMesh()) continue;
        engine::Mat4 matrix = engine::math::TRS(sparkle.position, rotation, engine::Vec3(sparkle.scale));
        SceneRender::DrawMesh(renderer->GetMesh(), matrix, renderer->GetMaterial(), look->Layer(), nullptr, 0, nullptr,
                              false);
    }
}

void Game::DrawCoin(const Coin& coin, MeshAsset* mesh, float shrink) {
    // Multiplying on the right turns the coin about its own x axis after its tumbling pose: a spin
    // of 0.25 is 90 degrees.
    engine::Quat pose = coin.rotation * engine::math::AngleAxis(coin.spin * 360.0f, engine::math::kRight);
    // Pelvis coins fly to the main counter but are drawn in the default layer, since only the main
    // menu destination selects the UI layer.
    int32_t layer = coin.destination == Coin::Destination::CoinCounter_MainMenu ? Layers::UI_World3D : Layers::Default;
    engine::Mat4 matrix = engine::math::TRS(coin.position, pose, engine::Vec3(shrink));
    SceneRender::DrawMesh(mesh, matrix, GlobalReferences::Instance()->CoinMaterial, layer, nullptr, 0, nullptr, false);
}

// Launches a staggered batch and returns the point halfway along the first present's arc, or the
// world origin when nothing was launched.
engine::Vec3 Game::AddHolidayPresents(int32_t count, const engine::Vec3& pos, bool gotoPlayer, float timeToFly,
                                      float timeForSpawn) {
    // Presents fly to or from the player's figure; without one there is nowhere to fly.
    if (count <= 0 || !PlayerExists()) return engine::Vec3(0.0f);
    // Start times count down from zero: four presents over 2 seconds begin at 0, -0.5, -1 and
    // -1.5, and each waits until its time has risen to 0.
    for (int32_t i = 0; i < count; ++i)
        LaunchPresent(gotoPlayer, pos, timeToFly, -timeForSpawn / static_cast<float>(count) * static_cast<float>(i));
    // The first present launched now stands count places from the front.
    return m_presentCollection[static_cast<size_t>(count - 1)].PosAtTime(0.5f);
}

// Puts a present at the front of the list, reusing an old entry from the back if it can. The
// caller has checked that a player exists, as the pelvis position is needed either way.
void Game::LaunchPresent(bool gotoPlayer, const engine::Vec3& pos, float timeToFly, float startTime) {
    Present present;
    if (!m_presentCollection.empty() && m_presentCollection.back().time > kPresentReuseTime) {
        present = m_presentCollection.back();
        m_presentCollection.pop_back();
    }
    present.gotoPlayer = gotoPlayer;
    present.timeToFly = timeToFly;
    engine::Vec3 pelvis = PlayerPelvisCenter();
    if (gotoPlayer) {
        present.origin = pos;
        present.destination = pelvis;
        engine::Vec3 r = engine::Random::OnUnitSphere();
        // Dropping y and making x positive leaves a level direction on one side, which is then
        // scaled to half a unit.
        engine::Vec3 side{std::fabs(r.x), 0.0f, r.z};
        float length = glm::length(side);
        // An arc that bulges sideways, away from the street.
        present.offset = length > 0.00001f ? side / length * 0.5f : engine::Vec3(0.0f);
    } else {
        present.origin = pelvis + kPresentOffFromPelvis;
        present.destination = pos;
        // A present leaving the player rises 0.5 to 1 unit above the straight line and sways up to
        // 0.3 along z.
        present.offset = {0.0f, 0.5f + 0.5f * engine::Random::Value(), 0.3f * engine::Random::InsideUnitCircle().y};
    }
    present.time = startTime;
    // Inserting at the front keeps the landed presents together at the back, which the early exit
    // in UpdatePresents depends on.
    m_presentCollection.insert(m_presentCollection.begin(), present);
}

void Game::UpdatePresents() {
    GlobalReferences* refs = GlobalReferences::Instance();
    bool player = PlayerExists();
    engine::Vec3 pelvis = player ? PlayerPelvisCenter() : engine::Vec3(0.0f);
    // Presents fly on while the game is paused: they move on the unscaled frame time.
    float dt = engine::Time::unscaledDeltaTime;
    for (size_t i = 0; i < m_presentCollection.size();) {
        Present& present = m_presentCollection[i];
        // Landed presents sit at the back, so the first one found ends the pass. This also stops
        // the loop at those moved there during this pass.
        if (present.time > present.timeToFly) break;
        // An incoming present follows the player for its whole flight, while an outgoing one
        // follows only until it starts and then keeps its origin, so its arc does not shift in the
        // air.
        if (player && present.gotoPlayer) present.destination = pelvis;
        if (player && !present.gotoPlayer && present.time < 0.0f) present.origin = pelvis + kPresentOffFromPelvis;
        present.time += dt;
        if (present.time >= 0.0f) {
            float s = present.time / present.timeToFly;
            // Incoming presents swell from 0.1 to 0.5 at mid-flight and shrink back; outgoing ones
            // grow from nothing to 0.5 by halfway and stay there.
            float scale = present.gotoPlayer ? 0.1f + 0.4f * std::sin(kArcPi * s) : Smallest(s, 0.5f);
            engine::Mat4 matrix =
                engine::math::TRS(present.PosAtTime(s), engine::math::Identity(), engine::Vec3(scale));
            SceneRender::DrawMesh(refs->PresentMesh, matrix, refs->flybackCharacterMaterial, 0);
        }
        if (present.time > present.timeToFly) {
            // Copied first, because erasing shifts the next present into the slot this reference
            // points at. For the same reason the index stays put.
            Present landed = present;
            m_presentCollection.erase(m_presentCollection.begin() + static_cast<std::ptrdiff_t>(i));
            m_presentCollection.push_back(landed);
            if (!landed.gotoPlayer) LandPresent(landed);
            continue;
        }
        ++i;
    }
}

// Called for presents that leave the player, not for those that arrive: each landing scores one
// step, reports it to the missions if there are any, and plays the deposit sound.
void Game::LandPresent(const Present&) {
    AddScoreStep();
    if (Mission* missions = Mission::Instance()) missions->OnAction(MissionInfo::ActionType::Score, 1.0f, "");
    RandomSoundCollectionHelper::PlayNextSound(GlobalReferences::Instance()->presentDepositSounds,
                                               AudioMixerType::Foley, 1.0f);
}
