#include "standins/advert_card.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "standins/stand_in_settings.h"

namespace standins {

namespace {

// Above any pop-up of the game.
constexpr int kSortingOrder = 1000;
const engine::Color kBackdrop{0.12f, 0.12f, 0.16f, 1.0f};
const engine::Color kCard{0.97f, 0.95f, 0.88f, 1.0f};
const engine::Color kInk{0.15f, 0.15f, 0.2f, 1.0f};
const engine::Color kCloseColor{0.93f, 0.33f, 0.33f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

template <class W>
W& AddWidget(engine::Scene& scene, engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    return o.AddComponent<W>();
}

std::string WholeSeconds(float seconds) { return fmt::format("{}", engine::math::CeilToInt(seconds)); }

/// However it was asked for, the count-down runs out, so the card can always be closed.
float CountDownFor(float seconds) {
    return seconds > 0.0f ? std::min(seconds, StandInSettings::kLongestAdvertSeconds) : 0.0f;
}

/// The parts of the card that change while it is open.
struct CardParts {
    engine::FlatText* countdown = nullptr;
    engine::FlatButton* close = nullptr;
};

/// A backdrop that takes every press, and on it the card: its title, the count-down and the close button.
CardParts BuildCard(engine::Scene& scene, engine::SceneObject& root, const std::string& title) {
    auto& backdrop = AddWidget<engine::FlatPanel>(scene, root, "Backdrop");
    backdrop.stretch = true;
    backdrop.color = kBackdrop;
    backdrop.blocksPointer = true;

    auto& card = AddWidget<engine::FlatPanel>(scene, backdrop.Owner(), "Card");
    card.anchor = card.pivot = {0.5f, 0.5f};
    card.size = {440.0f, 300.0f};
    card.color = kCard;
    card.blocksPointer = true;

    auto& heading = AddWidget<engine::FlatText>(scene, card.Owner(), "Title");
    heading.anchor = heading.pivot = {0.5f, 0.0f};
    heading.offset = {0.0f, 30.0f};
    heading.size = {400.0f, 80.0f};
    heading.fontSize = 32.0f;
    heading.color = kInk;
    heading.SetText(title);

    auto& count = AddWidget<engine::FlatText>(scene, card.Owner(), "Countdown");
    count.anchor = count.pivot = {0.5f, 0.5f};
    count.offset = {0.0f, 10.0f};
    count.size = {400.0f, 60.0f};
    count.fontSize = 48.0f;
    count.color = kInk;

    auto& close = AddWidget<engine::FlatButton>(scene, card.Owner(), "Close");
    close.anchor = close.pivot = {0.5f, 1.0f};
    close.offset = {0.0f, -24.0f};
    close.size = {200.0f, 64.0f};
    close.color = kCloseColor;
    auto& closeLabel = AddWidget<engine::FlatText>(scene, close.Owner(), "Label");
    closeLabel.stretch = true;
    closeLabel.fontSize = 32.0f;
    closeLabel.color = kWhite;
    closeLabel.SetText("Close");
    return {&count, &close};
}

}  // namespace

AdvertCard& AdvertCard::Open(const std::string& title, float seconds, std::function<void()> closed) {
    engine::Scene& scene = engine::Engine::Instance().CurrentScene();
    engine::SceneObject& root = scene.CreateObject("StandInAdvert");
    int ui = engine::Layers::IndexOf("UI");
    root.SetLayer(ui >= 0 ? ui : 0);
    scene.KeepAcrossLoads(root);
    root.AddComponent<engine::FlatCanvas>().SetSortingOrder(kSortingOrder);
    CardParts parts = BuildCard(scene, root, title);

    AdvertCard& self = root.AddComponent<AdvertCard>();
    // The game must not walk on under the card: on a phone an advert has the whole screen to itself.
    engine::Engine::Instance().GetInput().TakeKeyboard();
    seconds = CountDownFor(seconds);
    self.secondsLeft = seconds;
    self.closed = std::move(closed);
    self.countdown = parts.countdown;
    self.closeButton = &parts.close->Owner();
    engine::Ref<AdvertCard> ref(&self);
    parts.close->clicked = [ref] {
        if (AdvertCard* c = ref.Get()) c->Close();
    };
    parts.close->Owner().SetActive(self.CanClose());
    parts.countdown->SetText(WholeSeconds(seconds));
    return self;
}

void AdvertCard::OnFrame() {
    if (secondsLeft > 0.0f) {
        secondsLeft = std::max(0.0f, secondsLeft - engine::Time::unscaledDeltaTime);
        if (engine::FlatText* t = countdown.Get()) t->SetText(secondsLeft > 0.0f ? WholeSeconds(secondsLeft) : "");
    }
    if (engine::SceneObject* b = closeButton.Get()) b->SetActive(CanClose());
}

void AdvertCard::OnDestroy() {
    if (engine::Engine::Exists()) engine::Engine::Instance().GetInput().ReturnKeyboard();
}

void AdvertCard::Close() {
    if (!CanClose() || !closed) return;
    auto done = std::move(closed);
    closed = nullptr;
    if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
    done();
}

}  // namespace standins
