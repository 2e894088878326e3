// The free-gift truck: the delivery set up, the crate burst, the coins paid and the next gift scheduled.

#include "collection/delivery_truck.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "level/traffic/car.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/sound_collection.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/text/font_renderer.h"

namespace {

constexpr float kCameraCloseX = 4.0f;        // Where the camera's flight towards the crate ends, across the street.
constexpr float kZoomedOut = 0.001f;         // Below this share of the flight the camera counts as back.
constexpr float kCoinsSpreadSeconds = 1.5f;  // However many coins, they all leave the crate in this time.
constexpr std::chrono::minutes kReminderAfterWait{3};
constexpr float kQuietestKnock = 0.1f;
constexpr float kKnockFromSpeed = 1.0f;   // Units a second below which a part lands without a sound.
constexpr float kKnockSpeedRange = 5.5f;  // And above which speed it knocks at its loudest.
constexpr float kCorpseQuietSeconds = 2.0f;
constexpr float kCorpseAsideDistance = 15.0f;  // Up the street from where the menu camera looks.
constexpr float kCorpseAsideHeight = 0.5f;
const engine::Vec3 kCorpseAsideEuler{-90.0f, 90.0f, -90.0f};  // Lying on its side.

// Set on enable and not cleared on disable, so Instance can return a truck that is switched off.
// zoomedInAmount and StopDeepLink therefore check that it is live and active.
engine::Ref<DeliveryTruck> s_instance;
std::vector<engine::RigidBody*> s_bodies;  // Reused: a burst and a reassembly need no allocation once warm.

// The lid is recognised by its object name alone, and the match is case-sensitive. A renamed lid
// would burst like any other part.
bool IsLid(const engine::SceneObject& part) { return part.Name().find("Top") != std::string::npos; }

}  // namespace

void DeliveryTruck::Describe(engine::Type<DeliveryTruck>& type) {
    // The strings are the names by which fields and methods are reached from outside, so they have
    // to stay in step with whatever refers to them.
    type.Field("explosionForce", &DeliveryTruck::explosionForce)
        .Field("explosionForceTop", &DeliveryTruck::explosionForceTop)
        .Field("explosionRadius", &DeliveryTruck::explosionRadius)
        .Field("explosionTopBackPush", &DeliveryTruck::explosionTopBackPush)
        .Field("explosionPos", &DeliveryTruck::explosionPos)
        .Field("coinSpawnPos", &DeliveryTruck::coinSpawnPos)
        .Field("coinsEarnedText", &DeliveryTruck::coinsEarnedText)
        .Field("awardedCoinsAtTime", &DeliveryTruck::awardedCoinsAtTime)
        .Field("overrideCoinAmount", &DeliveryTruck::overrideCoinAmount)
        .Field("hasAttemptedRegisterForNotifications", &DeliveryTruck::hasAttemptedRegisterForNotifications)
        .Field("noPlayerBounds", &DeliveryTruck::noPlayerBounds)
        .Field("shadowDistanceWhenZoomedIn", &DeliveryTruck::shadowDistanceWhenZoomedIn)
        .Field("Truck", &DeliveryTruck::Truck)
        .Field("Sleigh", &DeliveryTruck::Sleigh)
        .Field("hasZoomedOutCompletely", &DeliveryTruck::hasZoomedOutCompletely)
        .Field("crateCollisionSounds", &DeliveryTruck::crateCollisionSounds)
        .Method("ExplodeCrate", &DeliveryTruck::ExplodeCrate)
        .Method("AwardCoins", &DeliveryTruck::AwardCoins);
}

DeliveryTruck* DeliveryTruck::Instance() { return s_instance.Get(); }

const std::vector<int32_t>& DeliveryTruck::GiftAmounts() {
    static const std::vector<int32_t> amounts{100, 120, 90, 90, 80, 80, 60, 60, 60, 50, 50};
    return amounts;
}

// Past the end of the table the last delay repeats: with four delays, 0 gifts opened picks the
// first, and 3 or 9 the fourth. An empty table means no wait.
DeliveryTruck::Delay DeliveryTruck::DelayAfterGift(int32_t giftsOpened) {
    if (giftTimes.empty()) return Delay{0};
    const int32_t last = static_cast<int32_t>(giftTimes.size()) - 1;
    return giftTimes[static_cast<size_t>(std::clamp(giftsOpened, 0, last))];
}

// Finds the truck through the menu rather than Instance, which is not set until a truck has been
// enabled. On false nothing was stored or opened, so the caller still owes the reward.
bool DeliveryTruck::DeliverReward(int32_t coins) {
    MainButtons* menu = MainButtons::Instance();
    engine::SceneObject* object = menu ? menu->deliveryTruck.Get() : nullptr;
    DeliveryTruck* truck = object ? object->GetComponent<DeliveryTruck>() : nullptr;
    if (!truck) return false;
    // Must be set before the menu opens the gift, because OnEnable writes the crate's label from
    // this amount.
    truck->overrideCoinAmount = coins;
    menu->OpenFreeGift(true);
    return true;
}

int32_t DeliveryTruck::CoinsInCrate() const {
    return overrideCoinAmount > 0 ? overrideCoinAmount : Inventory::Instance().CoinsToAwardNextGift->Value();
}

// Puts everything back for a new delivery, since the same truck is used again. Clearing
// burstAfterStep drops a burst that was still waiting when the truck was last disabled.
void DeliveryTruck::OnEnable() {
    s_instance = this;
    PlaceAtTheMenu();
    hasZoomedOutCompletely = false;
    awardedCoinsAtTime = -1.0f;
    burstAfterStep = -1;
    ReassembleCrate();
    ShowCrateAmount();
    Car::RemoveAllCars();
    MoveTheFallenFigureAside();
    ShowVehicleOfWorld();
}

void DeliveryTruck::OnDisable() { hasZoomedOutCompletely = false; }

void DeliveryTruck::OnFrame() {
    if (crateCollisionSounds) RandomSoundCollectionHelper::PreloadNextClip(crateCollisionSounds);
    // Waits for the payout because the camera is also far away when the truck first appears;
    // without this test the delivery would count as over before the flight began. Once set, the
    // flag holds until the truck is enabled or disabled again.
    if (!HasAwardedCoins() || hasZoomedOutCompletely) return;
    Game* game = Game::Instance();
    // A run with a living player ends the view at once, even if the camera is still close.
    if ((game && game->menuState() == MenuState::Gameplay && !game->HasPlayerDied()) || zoomedInAmount() < kZoomedOut)
        hasZoomedOutCompletely = true;
}

void DeliveryTruck::PlaceAtTheMenu() {
    Game* game = Game::Instance();
    if (!game) return;
    const World* world = World::Instance();
    engine::Vec3 p = Owner().Position();
    // Height and street position follow the world and the menu camera, while x keeps its authored
    // value.
    p.z = game->mainMenuCameraLookat().z;
    p.y = world ? world->deliveryTruckHeight : 0.0f;
    Owner().SetPosition(p);
}

// The truck parks where the last run's figure may have fallen. It lies still for a moment, so the truck's arrival
// does not set it knocking; where it lies in the crate's way it is laid down further up the street, out of shot.
void DeliveryTruck::MoveTheFallenFigureAside() {
    gameplay::BiPed* corpse = gameplay::BiPed::ActiveDeadInstance();
    if (!corpse || !corpse->hasFallenOver()) return;
    // Done before the overlap test, so a figure lying clear of the crate is quietened too.
    corpse->MuteImpactSounds(kCorpseQuietSeconds);
    const engine::SceneObject* bounds = noPlayerBounds.Get();
    Game* game = Game::Instance();
    if (!bounds || !game) return;
    // One slot is enough, as the question is whether anything overlaps and not what.
    std::array<engine::Collider*, 1> found{};
    // The scale of the bounds object is the full box size and the query takes half: a scale of 4
    // becomes 2. The box is tested unrotated, so turning that object has no effect.
    const engine::Vec3 halfExtents = bounds->LossyScale() * 0.5f;
    if (engine::Engine::Instance().Physics().OverlapBox(bounds->Position(), halfExtents, engine::math::Identity(),
                                                        Layers::PlayerCorpse.Mask(), found) == 0)
        return;
    const gameplay::CharacterRigidbody* pelvis = corpse->pelvis();
    const float x = pelvis ? pelvis->Position().x : 0.0f;
    // Keeps the pelvis's x, so the figure moves along the street and not across it. With the
    // camera looking at z 20, it ends up at 35.
    const engine::Vec3 aside{x, kCorpseAsideHeight, game->mainMenuCameraLookat().z + kCorpseAsideDistance};
    corpse->RebaseWholeBody(aside, engine::math::Euler(kCorpseAsideEuler));
}

// Replaces the contents of the list. The callers share s_bodies, so its contents last only until
// the next call.
void DeliveryTruck::CrateBodies(std::vector<engine::RigidBody*>& out) const {
    out.clear();
    Owner().GetComponentsInChildren(out, true);
}

// Every part goes back to its place in the crate, held there until the burst lets it fall.
void DeliveryTruck::ReassembleCrate() {
    CrateBodies(s_bodies);
    for (engine::RigidBody* body : s_bodies) {
        // Made kinematic before being moved, so physics does not act on the part while it is put
        // back. It also keeps the part silent, since CrateCollisionSounds ignores kinematic
        // bodies.
        body->SetIsKinematic(true);
        engine::SceneObject& part = body->Owner();
        // The resting place of a part is its parent's origin, so a crate part has to be authored
        // with zero local position and rotation.
        part.SetLocalPosition(engine::Vec3(0.0f));
        part.SetLocalRotation(engine::math::Identity());
    }
}

void DeliveryTruck::ShowCrateAmount() {
    if (FontRenderer* text = coinsEarnedText.Get()) text->SetActualText(std::to_string(CoinsInCrate()));
}

void DeliveryTruck::ShowVehicleOfWorld() {
    Game* game = Game::Instance();
    // Without a game the ordinary truck is shown.
    const bool holiday = game && game->currentWorldType() == WorldType::Holiday;
    if (engine::SceneObject* sleigh = Sleigh.Get()) sleigh->SetActive(holiday);
    if (engine::SceneObject* truck = Truck.Get()) truck->SetActive(!holiday);
}

// The parts come loose now; the physics world takes the change at its next step, and the push follows on the
// step after, once they can move.
void DeliveryTruck::ExplodeCrate() {
    CrateBodies(s_bodies);
    for (engine::RigidBody* body : s_bodies) body->SetIsKinematic(false);
    burstAfterStep = engine::Time::physicsStepCount;
}

void DeliveryTruck::OnPhysicsStep() {
    // A negative value means no burst is waiting. If the crate comes loose at step count 100, a
    // call at 100 is passed over and the push comes at 101.
    if (burstAfterStep < 0 || engine::Time::physicsStepCount <= burstAfterStep) return;
    // Cleared first, so one explosion gives one push.
    burstAfterStep = -1;
    PushCrateApart();
}

void DeliveryTruck::PushCrateApart() {
    const engine::Vec3 centre = explosionPos ? explosionPos->Position() : Owner().Position();
    CrateBodies(s_bodies);
    for (engine::RigidBody* body : s_bodies) {
        const bool lid = IsLid(body->Owner());
        body->AddExplosionForce(lid ? explosionForceTop : explosionForce, centre, explosionRadius, 0.0f,
                                engine::ForceMode::Impulse);
        // The lid gets a second impulse towards negative x on top of its own explosion force, so
        // it flies off to one side.
        if (lid) body->AddForce({-explosionTopBackPush, 0.0f, 0.0f}, engine::ForceMode::Impulse);
    }
}

void DeliveryTruck::FlyCoins(int32_t coins) {
    Game* game = Game::Instance();
    // Refusing zero or fewer coins also protects the division below. The interval shrinks as the
    // amount grows: 50 coins leave 0.03 s apart and 100 coins 0.015 s.
    if (!game || coins <= 0) return;
    engine::SceneObject* from = coinSpawnPos.Get();
    const engine::Vec3 at = from ? from->Position() : Owner().Position();
    // Every coin is in the wallet the moment it leaves the crate: a kill during the flight loses none.
    game->AddCollectedCoins(1, at, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, coins,
                            kCoinsSpreadSeconds / static_cast<float>(coins), true, false);
}

void DeliveryTruck::AwardCoins() {
    Inventory& inventory = Inventory::Instance();
    // A set reward is paid without touching the free gift's timer or amount. It still counts as an
    // opened gift, which moves the next free gift further along the delay table.
    if (overrideCoinAmount > 0) {
        FlyCoins(overrideCoinAmount);
        inventory.GiftsOpened->Add(1);
        // Back to zero so that the reward is paid once; a later call falls through to the free
        // gift.
        overrideCoinAmount = 0;
        awardedCoinsAtTime = engine::Time::time;
        return;
    }
    // When no gift is due nothing is paid, and awardedCoinsAtTime stays as it was.
    if (Inventory::CanOpenNextFreeGift()) PayFreeGift();
}

void DeliveryTruck::PayFreeGift() {
    Inventory& inventory = Inventory::Instance();
    // Read before the counter goes up, so the first gift uses the first delay. The coins are read
    // here too, because ScheduleNextGift overwrites them with the next amount.
    const int32_t opened = inventory.GiftsOpened->Value();
    const int32_t coins = inventory.CoinsToAwardNextGift->Value();
    // When the offer accepts, paying and reporting are left to it. The gift is still counted and
    // the next one scheduled below. Without an offer hook the coins are paid straight away.
    if (!(offerToDoubleGift && offerToDoubleGift(coins))) {
        FlyCoins(coins);
        VantoCurrentAnalytics::customEventMetrics("CoinGet", {{"FreeGift", std::to_string(coins)}});
        LoyaltyReports::Coins(coins, inventory.Coins->Value(), "FreeGift");
        LoyaltyReports::Report("SPECIAL_DELIVERY_CLAIMED",
                               {{"coins_received", std::to_string(coins)}, {"ad_watched", "False"}});
    }
    inventory.GiftsOpened->Add(1);
    awardedCoinsAtTime = engine::Time::time;
    ScheduleNextGift(opened);
}

void DeliveryTruck::ScheduleNextGift(int32_t giftsOpenedBefore) {
    Inventory& inventory = Inventory::Instance();
    const Delay wait = DelayAfterGift(giftsOpenedBefore);
    inventory.TimeOfNextFreeGift->SetTimeUntil(wait);
    const std::vector<int32_t>& amounts = GiftAmounts();
    const int32_t last = static_cast<int32_t>(amounts.size()) - 1;
    // The upper bound is exclusive, so last + 1 lets the final entry be drawn. Repeated amounts
    // weigh the draw: 60 fills three of the eleven places and 120 one.
    inventory.CoinsToAwardNextGift->SetValue(amounts[static_cast<size_t>(engine::Random::Range(0, last + 1))]);
    inventory.FreeGiftSeenCountSinceAvaiable->SetValue(0);
    // A wait of exactly three minutes does not ask. The value is set to 1 even when no hook is
    // installed, so this branch is not taken again while it stays there.
    if (inventory.HasRegisteredForNotifications->Value() == 0 && wait > kReminderAfterWait) {
        if (askToSetReminder) askToSetReminder();
        inventory.HasRegisteredForNotifications->SetValue(1);
        VantoCurrentAnalytics::customEventMetrics("FreeGift", {{"RemindShow", "1"}});
    }
}

float DeliveryTruck::zoomedInAmount() const {
    if (!IsLive() || !Enabled() || !Owner().ActiveInHierarchy() || hasZoomedOutCompletely) return 0.0f;
    Game* game = Game::Instance();
    if (!game) return 0.0f;
    const float x0 = game->preGameCameraPosition.x;
    // A flight of zero length would divide by zero below.
    if (x0 == kCameraCloseX) return 0.0f;
    // The share of the way covered, whichever side the camera starts from. Starting at x 10, a
    // camera at 7 has done 3 of the 6 units to x 4, which gives 0.5.
    return engine::math::Clamp01((MainCamera::InstancePos().x - x0) / (kCameraCloseX - x0));
}

// True from the moment the truck is enabled until the camera has gone back, including the time
// before the flight starts.
bool DeliveryTruck::StopDeepLink() const {
    return IsLive() && Enabled() && Owner().ActiveInHierarchy() && !hasZoomedOutCompletely;
}

void DeliveryTruck::PlayCrateSound(float loudness) {
    // By the curve in Loudness, the 0.1 limit is passed at roughly 1.3 units a second, a little
    // above the speed where loudness starts to rise.
    if (crateCollisionSounds && loudness > kQuietestKnock)
        RandomSoundCollectionHelper::PlayNextSound(crateCollisionSounds, AudioMixerType::Foley, 1.0f);
}

float CrateCollisionSounds::Loudness(float relativeSpeed) {
    // Speeds of 1 or less give 0, and 6.5 or more give 1. The curve rises fast and then flattens:
    // 3.75 is halfway, s is 0.5, and the result is 0.75.
    const float s = engine::math::Clamp01((relativeSpeed - kKnockFromSpeed) / kKnockSpeedRange);
    return 1.0f - (1.0f - s) * (1.0f - s);
}

void CrateCollisionSounds::OnContactBegin(const engine::Contact& contact) {
    engine::RigidBody* body = Owner().GetComponent<engine::RigidBody>();
    // Parts still held in the crate make no sound, so being put back together is silent.
    if (body && body->IsKinematic()) return;
    // The truck is looked up through the parents, so parts must stay beneath it to be heard.
    DeliveryTruck* truck = Owner().GetComponentInParent<DeliveryTruck>();
    if (truck) truck->PlayCrateSound(Loudness(glm::length(contact.relativeVelocity)));
}
