#pragma once

#include "engine/scene/component.h"

class DeliveryTruck;

// Not built yet: the end-of-run menu. Only what the game controller and the main camera ask of it so far, with
// neutral answers: no offers, no advert, no truck. Its buttons stay hidden until it is built.
class MainButtons final : public engine::Component {
public:
    static void Describe(engine::Type<MainButtons>& type) {
        type.Field("costumeReminderButton", &MainButtons::costumeReminderButton)
            .Field("specialButtons", &MainButtons::specialButtons);
    }

    /// The menu's frame on the game clock; it ends the game once the death camera has settled.
    void UpdateUnscaled() {}
    /// Chooses the offers of this death.
    void ResetMenuButtons() {}
    bool shouldMuteSoundForAd() const { return false; }
    /// True while a menu in front wants the world behind it dimmed.
    bool shouldDarkenWorld() const { return false; }
    DeliveryTruck* deliveryTruck() const { return nullptr; }
    bool DeliveryTruckStopsDeepLink() const { return false; }

    engine::Ref<engine::SceneObject> costumeReminderButton;
    engine::Ref<engine::SceneObject> specialButtons;
};
