#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class FlatText;
class FlatPanel;
}  // namespace engine

namespace standins {

/// A stand-in advert: a short video of our own over the whole screen that takes every press, a shoe shop's
/// advert in the town's colours. It plays a walk along a pavement under its headline, counts down in its corner
/// with a bar along the bottom, and then offers a close button where the count-down was. It runs on the unscaled
/// clock, since the game stands still while an advert is open.
class AdvertCard final : public engine::Component {
public:
    static void Describe(engine::Type<AdvertCard>&) {}

    /// Puts a card in the current scene, kept across loads until it closes. `kind` labels it in its corner, as
    /// an advert's own tag does; `closed` runs once, as it goes.
    static AdvertCard& Open(const std::string& kind, float seconds, std::function<void()> closed);

    float SecondsLeft() const { return secondsLeft; }
    bool CanClose() const { return secondsLeft <= 0.0f; }
    /// What the close button does.
    void Close();

    static constexpr int kJoints = 8;  ///< Joints of the pavement in view at once.
    static constexpr int kDashes = 6;  ///< Road markings in view at once.

    /// The parts of the film that move, set up as it opens.
    struct Film {
        engine::Ref<engine::FlatPanel> screen, shoe, progress;
        engine::Ref<engine::SceneObject> showcase;  ///< Shown only while the screen is taller than wide.
        std::array<engine::Ref<engine::FlatPanel>, kJoints> joints;
        std::array<engine::Ref<engine::FlatPanel>, kDashes> dashes;
    };

private:
    void OnFrame() override;
    void OnDestroy() override;
    void PlayFilm() const;
    void ShowCountDown();

    float secondsLeft = 0.0f;
    float length = 0.0f;   ///< Seconds of count-down it opened with.
    float elapsed = 0.0f;  ///< Seconds since it opened.
    int shownSeconds = -1;
    std::function<void()> closed;
    Film film;
    engine::Ref<engine::FlatText> countdown;
    engine::Ref<engine::SceneObject> countdownBadge, closeButton;
};

}  // namespace standins
