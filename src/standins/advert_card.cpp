#include "standins/advert_card.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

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
constexpr float kWide = 4000.0f;  // Bands wider than any screen, centred, so the film fills it either way up.
const engine::Color kSky{0.56f, 0.8f, 0.97f, 1.0f};
const engine::Color kSun{1.0f, 0.84f, 0.3f, 1.0f};
const engine::Color kSunCore{1.0f, 0.93f, 0.6f, 1.0f};
const engine::Color kGrass{0.45f, 0.78f, 0.35f, 1.0f};
const engine::Color kSlab{0.94f, 0.92f, 0.86f, 1.0f};
const engine::Color kJoint{0.36f, 0.33f, 0.32f, 1.0f};
const engine::Color kKerb{0.7f, 0.7f, 0.72f, 1.0f};
const engine::Color kRoad{0.3f, 0.3f, 0.34f, 1.0f};
const engine::Color kMarking{0.97f, 0.97f, 0.95f, 1.0f};
const engine::Color kBoot{0.86f, 0.26f, 0.2f, 1.0f};
const engine::Color kBootDark{0.66f, 0.17f, 0.14f, 1.0f};
const engine::Color kHeadline{0.86f, 0.26f, 0.2f, 1.0f};
const engine::Color kInk{0.15f, 0.15f, 0.2f, 1.0f};
const engine::Color kTag{0.1f, 0.1f, 0.14f, 0.6f};
const engine::Color kBarTrack{0.1f, 0.1f, 0.14f, 0.5f};
const engine::Color kBar{1.0f, 0.82f, 0.25f, 1.0f};
const engine::Color kCloseColor{0.93f, 0.33f, 0.33f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The film, in units from the bottom of the screen.
constexpr float kBarHeight = 10.0f;
constexpr float kRoadHeight = 110.0f;
constexpr float kKerbHeight = 10.0f;
constexpr float kPavementHeight = 70.0f;
constexpr float kGrassHeight = 40.0f;
constexpr float kPavementTop = kBarHeight + kRoadHeight + kKerbHeight + kPavementHeight;
constexpr float kJointSpacing = 130.0f;
constexpr float kDashSpacing = 180.0f;
constexpr float kWalkSpeed = 170.0f;  // Units a second the street slides by under the boot.
constexpr float kRoadSpeed = 260.0f;
constexpr float kStepSeconds = 0.6f;  // One hop of the boot, from slab to slab.
constexpr float kHopHeight = 70.0f;
constexpr float kBootSink = 45.0f;  // The boot stands this far into the pavement's depth, on the slabs.

/// The row of house fronts behind the grass: where each stands from the middle, how wide and tall, its paint.
struct House {
    float x, width, height;
    engine::Color paint;
};
// Low enough to stay under the headline on a landscape screen.
constexpr House kHouses[] = {
    {-420.0f, 120.0f, 95.0f, {0.95f, 0.62f, 0.55f, 1.0f}}, {-285.0f, 130.0f, 115.0f, {0.55f, 0.7f, 0.88f, 1.0f}},
    {-145.0f, 120.0f, 100.0f, {0.98f, 0.85f, 0.5f, 1.0f}}, {0.0f, 140.0f, 120.0f, {0.72f, 0.86f, 0.62f, 1.0f}},
    {145.0f, 120.0f, 105.0f, {0.92f, 0.72f, 0.86f, 1.0f}}, {285.0f, 130.0f, 112.0f, {0.96f, 0.78f, 0.5f, 1.0f}},
    {420.0f, 120.0f, 96.0f, {0.6f, 0.8f, 0.82f, 1.0f}},
};
const engine::Color kRoof{0.55f, 0.28f, 0.24f, 1.0f};
const engine::Color kWindow{0.98f, 0.96f, 0.85f, 1.0f};
const engine::Color kCloud{1.0f, 1.0f, 1.0f, 0.9f};

template <class W>
W& AddWidget(engine::Scene& scene, engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    return o.AddComponent<W>();
}

/// A band across the screen, `bottom` units up from its foot.
engine::FlatPanel& Band(engine::Scene& scene, engine::SceneObject& parent, const char* name, float bottom, float height,
                        const engine::Color& color) {
    auto& band = AddWidget<engine::FlatPanel>(scene, parent, name);
    band.anchor = band.pivot = {0.5f, 1.0f};
    band.offset = {0.0f, -bottom};
    band.size = {kWide, height};
    band.color = color;
    return band;
}

engine::FlatPanel& Block(engine::Scene& scene, engine::SceneObject& parent, const char* name, engine::Vec2 anchor,
                         engine::Vec2 pivot, engine::Vec2 offset, engine::Vec2 size, const engine::Color& color) {
    auto& block = AddWidget<engine::FlatPanel>(scene, parent, name);
    block.anchor = anchor;
    block.pivot = pivot;
    block.offset = offset;
    block.size = size;
    block.color = color;
    return block;
}

engine::FlatText& Words(engine::Scene& scene, engine::SceneObject& parent, const char* name, const char* text,
                        float fontSize, const engine::Color& color) {
    auto& words = AddWidget<engine::FlatText>(scene, parent, name);
    words.stretch = true;
    words.fontSize = fontSize;
    words.color = color;
    words.SetText(text);
    return words;
}

/// However it was asked for, the count-down runs out, so the card can always be closed.
float CountDownFor(float seconds) {
    return seconds > 0.0f ? std::min(seconds, StandInSettings::kLongestAdvertSeconds) : 0.0f;
}

/// Where the i-th of `count` things `spacing` apart has slid to after `travelled` units, wrapping round.
float Slid(int i, int count, float spacing, float travelled) {
    const float span = spacing * static_cast<float>(count);
    float x = std::fmod(static_cast<float>(i) * spacing - travelled, span);
    if (x < 0.0f) x += span;
    return x - 0.5f * span;
}

/// The shop's boot: red, with a dark cuff, a white sole and a lace. Its foot stands at `offset` from `anchor`.
engine::FlatPanel& Boot(engine::Scene& scene, engine::SceneObject& parent, engine::Vec2 anchor, engine::Vec2 offset) {
    auto& boot = Block(scene, parent, "Boot", anchor, {0.5f, 1.0f}, offset, {120.0f, 44.0f}, kBoot);
    Block(scene, boot.Owner(), "Cuff", {0.25f, 0.0f}, {0.5f, 1.0f}, {0.0f, 2.0f}, {48.0f, 40.0f}, kBootDark);
    Block(scene, boot.Owner(), "Sole", {0.5f, 1.0f}, {0.5f, 1.0f}, {4.0f, 0.0f}, {132.0f, 12.0f}, kWhite);
    Block(scene, boot.Owner(), "Lace", {0.45f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {30.0f, 8.0f}, kWhite);
    return boot;
}

/// The sky with its sun, the street (grass, pavement with its joints, kerb, road with its markings) and the boot.
AdvertCard::Film BuildStreet(engine::Scene& scene, engine::SceneObject& screen) {
    AdvertCard::Film film;
    constexpr float kHouseFoot = kPavementTop + kGrassHeight * 0.5f;
    // Clear of the roofs on a tall screen, and of the headline and the close button on a wide one.
    auto& sun =
        Block(scene, screen, "Sun", {0.82f, 1.0f}, {0.5f, 0.5f}, {0.0f, -kHouseFoot - 200.0f}, {96.0f, 96.0f}, kSun);
    Block(scene, sun.Owner(), "Core", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}, kSunCore);
    Block(scene, screen, "Cloud", {0.16f, 1.0f}, {0.5f, 0.5f}, {0.0f, -kHouseFoot - 170.0f}, {150.0f, 34.0f}, kCloud);
    Block(scene, screen, "Cloud", {0.6f, 1.0f}, {0.5f, 0.5f}, {0.0f, -kHouseFoot - 120.0f}, {110.0f, 28.0f}, kCloud);
    for (const House& h : kHouses) {
        auto& front =
            Block(scene, screen, "House", {0.5f, 1.0f}, {0.5f, 1.0f}, {h.x, -kHouseFoot}, {h.width, h.height}, h.paint);
        Block(scene, front.Owner(), "Roof", {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {h.width + 16.0f, 22.0f}, kRoof);
        Block(scene, front.Owner(), "Window", {0.3f, 0.3f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 34.0f}, kWindow);
        Block(scene, front.Owner(), "Window", {0.7f, 0.3f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 34.0f}, kWindow);
        Block(scene, front.Owner(), "Door", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {30.0f, 50.0f}, kRoof);
    }
    Band(scene, screen, "Grass", kPavementTop, kGrassHeight, kGrass);
    auto& pavement = Band(scene, screen, "Pavement", kPavementTop - kPavementHeight, kPavementHeight, kSlab);
    for (int i = 0; i < AdvertCard::kJoints; ++i)
        film.joints[static_cast<size_t>(i)] = &Block(scene, pavement.Owner(), "Joint", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {0.0f, 0.0f}, {8.0f, kPavementHeight}, kJoint);
    Band(scene, screen, "Kerb", kBarHeight + kRoadHeight, kKerbHeight, kKerb);
    auto& road = Band(scene, screen, "Road", kBarHeight, kRoadHeight, kRoad);
    for (int i = 0; i < AdvertCard::kDashes; ++i)
        film.dashes[static_cast<size_t>(i)] =
            &Block(scene, road.Owner(), "Marking", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 8.0f}, kMarking);
    film.shoe = &Boot(scene, screen, {0.5f, 1.0f}, {-40.0f, kBootSink - kPavementTop});
    Band(scene, screen, "Track", 0.0f, kBarHeight, kBarTrack);
    film.progress =
        &Block(scene, screen, "Progress", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, kBarHeight}, kBar);
    return film;
}

/// The shop's name and its promise, high in the sky.
void BuildHeadline(engine::Scene& scene, engine::SceneObject& screen) {
    auto& headline = Block(scene, screen, "Headline", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 64.0f}, {520.0f, 64.0f},
                           {0.0f, 0.0f, 0.0f, 0.0f});
    Words(scene, headline.Owner(), "Text", "BIGFOOT BOOTS", 56.0f, kHeadline);
    auto& promise = Block(scene, screen, "Promise", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 122.0f}, {520.0f, 36.0f},
                          {0.0f, 0.0f, 0.0f, 0.0f});
    Words(scene, promise.Owner(), "Text", "Big shoes. Not one crack.", 28.0f, kInk);
}

/// On a tall screen the sky has room for the boot itself, large, with its price sticker.
engine::SceneObject& BuildShowcase(engine::Scene& scene, engine::SceneObject& screen) {
    auto& showcase = Block(scene, screen, "Showcase", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 200.0f}, {300.0f, 240.0f},
                           {0.0f, 0.0f, 0.0f, 0.0f});
    auto& boot = Boot(scene, showcase.Owner(), {0.5f, 1.0f}, {0.0f, -20.0f});
    boot.scale = 2.2f;
    auto& sticker =
        Block(scene, showcase.Owner(), "Sticker", {1.0f, 0.0f}, {1.0f, 0.0f}, {10.0f, 0.0f}, {120.0f, 56.0f}, kBar);
    Words(scene, sticker.Owner(), "Text", "NEW!", 34.0f, kHeadline);
    return showcase.Owner();
}

}  // namespace

AdvertCard& AdvertCard::Open(const std::string& kind, float seconds, std::function<void()> closed) {
    engine::Scene& scene = engine::Engine::Instance().CurrentScene();
    engine::SceneObject& root = scene.CreateObject("StandInAdvert");
    int ui = engine::Layers::IndexOf("UI");
    root.SetLayer(ui >= 0 ? ui : 0);
    scene.KeepAcrossLoads(root);
    root.AddComponent<engine::FlatCanvas>().SetSortingOrder(kSortingOrder);

    // The film fills the screen and takes every press that its close button does not.
    auto& screen = AddWidget<engine::FlatPanel>(scene, root, "Backdrop");
    screen.stretch = true;
    screen.color = kSky;
    screen.blocksPointer = true;
    AdvertCard& self = root.AddComponent<AdvertCard>();
    self.film = BuildStreet(scene, screen.Owner());
    self.film.screen = &screen;
    BuildHeadline(scene, screen.Owner());
    self.film.showcase = &BuildShowcase(scene, screen.Owner());

    auto& tag = Block(scene, screen.Owner(), "Tag", {0.0f, 0.0f}, {0.0f, 0.0f}, {16.0f, 16.0f}, {210.0f, 40.0f}, kTag);
    Words(scene, tag.Owner(), "Text", kind.c_str(), 20.0f, kWhite);
    auto& badge =
        Block(scene, screen.Owner(), "Badge", {1.0f, 0.0f}, {1.0f, 0.0f}, {-16.0f, 16.0f}, {64.0f, 52.0f}, kTag);
    self.countdown = &Words(scene, badge.Owner(), "Countdown", "", 32.0f, kWhite);
    self.countdownBadge = &badge.Owner();

    auto& close = AddWidget<engine::FlatButton>(scene, screen.Owner(), "Close");
    close.anchor = close.pivot = {1.0f, 0.0f};
    close.offset = {-16.0f, 16.0f};
    close.size = {150.0f, 52.0f};
    close.color = kCloseColor;
    Words(scene, close.Owner(), "Label", "Close", 28.0f, kWhite);
    self.closeButton = &close.Owner();

    // The game must not walk on under the card: on a phone an advert has the whole screen to itself.
    engine::Engine::Instance().GetInput().TakeKeyboard();
    self.secondsLeft = self.length = CountDownFor(seconds);
    self.closed = std::move(closed);
    engine::Ref<AdvertCard> ref(&self);
    close.clicked = [ref] {
        if (AdvertCard* c = ref.Get()) c->Close();
    };
    self.ShowCountDown();
    self.PlayFilm();
    return self;
}

void AdvertCard::OnFrame() {
    const float dt = engine::Time::unscaledDeltaTime;
    elapsed += dt;
    if (secondsLeft > 0.0f) secondsLeft = std::max(0.0f, secondsLeft - dt);
    ShowCountDown();
    PlayFilm();
}

// The number changes once a second, and only then is it written again. At the end the close button takes its
// place.
void AdvertCard::ShowCountDown() {
    const int whole = engine::math::CeilToInt(secondsLeft);
    if (whole != shownSeconds) {
        shownSeconds = whole;
        if (engine::FlatText* t = countdown.Get()) t->SetText(whole > 0 ? fmt::format("{}", whole) : std::string());
    }
    if (engine::SceneObject* b = countdownBadge.Get(); b && b->ActiveSelf() == CanClose()) b->SetActive(!CanClose());
    if (engine::SceneObject* b = closeButton.Get(); b && b->ActiveSelf() != CanClose()) b->SetActive(CanClose());
}

// The street slides by under the boot, which hops from slab to slab; the bar fills as the count-down runs.
void AdvertCard::PlayFilm() const {
    for (int i = 0; i < kJoints; ++i)
        if (engine::FlatPanel* joint = film.joints[static_cast<size_t>(i)].Get())
            joint->offset.x = Slid(i, kJoints, kJointSpacing, elapsed * kWalkSpeed);
    for (int i = 0; i < kDashes; ++i)
        if (engine::FlatPanel* dash = film.dashes[static_cast<size_t>(i)].Get())
            dash->offset.x = Slid(i, kDashes, kDashSpacing, elapsed * kRoadSpeed);
    if (engine::FlatPanel* boot = film.shoe.Get())
        boot->offset.y =
            kBootSink - kPavementTop - kHopHeight * std::fabs(std::sin(engine::math::kPi * elapsed / kStepSeconds));
    engine::FlatPanel* bar = film.progress.Get();
    engine::FlatPanel* screen = film.screen.Get();
    if (engine::SceneObject* showcase = film.showcase.Get(); showcase && screen) {
        const bool tall = screen->Rect().height > screen->Rect().width;
        if (showcase->ActiveSelf() != tall) showcase->SetActive(tall);
    }
    if (bar && screen) {
        const float shown = length > 0.0f ? 1.0f - secondsLeft / length : 1.0f;
        const float width = screen->PixelsPerUnit() > 0.0f ? screen->Rect().width / screen->PixelsPerUnit() : 0.0f;
        bar->size.x = std::clamp(shown, 0.0f, 1.0f) * std::min(width, kWide);
    }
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
