#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class FlatText;
class FlatButton;
}  // namespace engine

namespace standins {

/// A stand-in advert: a plain card over the whole screen that takes every press, counts down and then offers a
/// close button. It runs on the unscaled clock, since the game stands still while an advert is open.
class AdvertCard final : public engine::Component {
public:
    static void Describe(engine::Type<AdvertCard>&) {}

    /// Puts a card in the current scene, kept across loads until it closes. `closed` runs once, as it goes.
    static AdvertCard& Open(const std::string& title, float seconds, std::function<void()> closed);

    float SecondsLeft() const { return secondsLeft; }
    bool CanClose() const { return secondsLeft <= 0.0f; }
    /// What the close button does.
    void Close();

private:
    void OnFrame() override;
    void OnDestroy() override;

    float secondsLeft = 0.0f;
    std::function<void()> closed;
    engine::Ref<engine::FlatText> countdown;
    engine::Ref<engine::SceneObject> closeButton;
};

}  // namespace standins
