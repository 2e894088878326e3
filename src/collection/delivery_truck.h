#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class RigidBody;
}
class FontRenderer;
class RandomSoundCollection;

/// The free gift: a truck (a sleigh in the holiday world) that drives up to the main menu with a crate of coins,
/// bursts it and sends the coins flying to the counter. Switching its object on starts a delivery from the top; its
/// animation calls `ExplodeCrate` and then `AwardCoins`, and flies the camera in towards the crate and back out.
/// The same truck brings the coins of a reward, when `overrideCoinAmount` is set before it is switched on.
class DeliveryTruck final : public engine::Component {
public:
    using Delay = std::chrono::seconds;

    static void Describe(engine::Type<DeliveryTruck>& type);
    /// The truck of the game scene, or none.
    static DeliveryTruck* Instance();

    /// How many coins each gift may hold; each next gift draws one entry, so repeated amounts come up more often.
    static const std::vector<int32_t>& GiftAmounts();
    /// The waits after the first, second, third and every later gift. The rewarded adverts' online settings may
    /// replace them.
    static inline std::vector<Delay> giftTimes{std::chrono::minutes(2), std::chrono::minutes(20), std::chrono::hours(1),
                                               std::chrono::hours(3)};
    /// The wait after the gift that is opened when `giftsOpened` gifts already have been.
    static Delay DelayAfterGift(int32_t giftsOpened);
    /// The rewarded adverts' offer to double a free gift: true when it takes the coins over (and pays them
    /// itself). Unset, the truck pays.
    static inline bool (*offerToDoubleGift)(int32_t coins) = nullptr;
    /// The end-of-run menu's reminder offer, raised once, after the first gift with a long wait to the next.
    static inline void (*askToSetReminder)() = nullptr;

    /// Sends the truck in with `coins` of a reward, whatever the free gift's clock says; false without a truck.
    static bool DeliverReward(int32_t coins);

    /// Animation events, in this order.
    void ExplodeCrate();
    void AwardCoins();

    /// 0 while the truck is away or the camera is back out, up to 1 as the camera closes in on it.
    float zoomedInAmount() const;
    /// The truck is out and the camera not yet back: links and opponents must wait.
    bool StopDeepLink() const;
    bool HasAwardedCoins() const { return awardedCoinsAtTime >= 0.0f; }
    /// The coins the crate shows: a reward's, else the next free gift's.
    int32_t CoinsInCrate() const;
    /// Plays the next crate knock, at `loudness` 0..1.
    void PlayCrateSound(float loudness);

    float explosionForce = 3.0f;
    float explosionForceTop = 10.0f;  ///< For the crate's parts whose names hold "Top": the lid flies highest.
    float explosionRadius = 2.0f;
    float explosionTopBackPush = 0.5f;  ///< Extra push of the lid towards -x, away from the camera.
    engine::Ref<engine::SceneObject> explosionPos;
    engine::Ref<engine::SceneObject> coinSpawnPos;
    engine::Ref<FontRenderer> coinsEarnedText;
    float awardedCoinsAtTime = -1.0f;  ///< Engine time of the award; -1 before it.
    int32_t overrideCoinAmount = 0;    ///< Coins of a reward delivery; 0 for a free gift.
    bool hasAttemptedRegisterForNotifications = false;
    /// The box (its position, and its scale as the size) where the crate lands: a fallen figure is moved out of it.
    engine::Ref<engine::SceneObject> noPlayerBounds;
    float shadowDistanceWhenZoomedIn = 0.0f;  ///< Units; the camera's shadows lean to it as it closes in.
    engine::Ref<engine::SceneObject> Truck;
    engine::Ref<engine::SceneObject> Sleigh;
    bool hasZoomedOutCompletely = false;
    RandomSoundCollection* crateCollisionSounds = nullptr;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void PushCrateApart();

    void PlaceAtTheMenu();
    void ReassembleCrate();
    void MoveTheFallenFigureAside();
    void ShowCrateAmount();
    void ShowVehicleOfWorld();
    void FlyCoins(int32_t coins);
    void PayFreeGift();
    void ScheduleNextGift(int32_t giftsOpenedBefore);
    void CrateBodies(std::vector<engine::RigidBody*>& out) const;

    int64_t burstAfterStep = -1;  ///< The physics step after which the loose crate is pushed apart; -1 for none.
};

/// A part of the gift crate that knocks when it lands, louder the harder it hits.
class CrateCollisionSounds final : public engine::Component {
public:
    static void Describe(engine::Type<CrateCollisionSounds>&) {}
    /// 0 silent .. 1 loudest for an impact at `relativeSpeed` units a second.
    static float Loudness(float relativeSpeed);

private:
    void OnContactBegin(const engine::Contact& contact) override;
};
