// Where the score is drawn: in front of the camera while walking, moving into the end-of-run view after a death;
// and the pop-ups that fly to it.
#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "engine/scene/scene_object.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/score.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"

namespace gameplay {

namespace {
constexpr float kFullyInMenu = 0.999f;
constexpr float kMenuBlendStart = 0.1f;  // The score only starts to grow once the menu camera is on its way.
constexpr float kStartViewSeconds = 0.4f;
constexpr float kPortraitAspect = 0.6f;
constexpr float kMenuAlignmentShift = -0.5f;  // In the menu the score starts at its place; its best follows it.
constexpr float kPushBackDepth = 5.0f;        // A selection menu pushes the score away from the camera.
constexpr float kBestTextGap = 0.25f;
constexpr float kSelectionMenuHidesScore = 0.7f;
constexpr float kCoinsStayInSeconds = 1.5f;
constexpr float kCoinCounterSlideSpeed = 2.0f;  // A full slide in half a second.
constexpr float kCopyScale = 0.075f;            // The score's small copy in the world...
constexpr float kCopySwell = 0.25f;             // ...grows by a quarter after a fall...
constexpr float kCopySwellSpeed = 8.0f;         // ...within an eighth of a second.

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Score::UpdateDisplay() {
    Game* g = Game::Instance();
    if (!g) return;
    Form form = ChooseForm(*g);
    UpdateCoinCounterInAmount(*g);
    float m = Clamp01(form.a);
    float fontSize = StyleCounter(*g, form, m);
    engine::Vec3 push =
        engine::math::kForward * (kPushBackDepth * std::pow(Clamp01(2.0f * g->anySelectionMenuInAmount()), 4.0f));
    PlaceDisplay(m, push);
    // The end-of-run menu's frame is switched off until the menu is wanted; until then the score waits unseen.
    const engine::SceneObject* menu = menuTransform.Get();
    if ((form.a >= 1.0f && menu && !menu->ActiveInHierarchy()) ||
        g->anySelectionMenuInAmount() > kSelectionMenuHidesScore)
        fontSize = 0.0f;
    if (NumericCounter* c = m_counter.Get()) c->fontSize = fontSize;
    PlaceCoinCounter(m, form.f, fontSize, push);
    PlaceBestText(form.s);
    ShowWhatCounts(fontSize);
}

// Play or menu form. The menu form holds before the first step of a run, after a fall that scored nothing, and
// once the camera has been all the way to the menu since the fall.
Score::Form Score::ChooseForm(const Game& g) {
    float lerp = g.currentCameraLerpBetweenInGameAndMenu();
    Form form;
    if (g.HasPlayerDied()) {
        form.a = lerp;
        if (lerp > kFullyInMenu) m_hasReachedFullMenuSincePlayerDied = true;
    } else {
        form.a = effectiveScore() <= 0 ? lerp : 0.0f;
        if (g.IsInGameplay())
            m_hasReachedFullMenuSincePlayerDied = false;
        else if (form.a > kFullyInMenu)
            m_hasReachedFullMenuSincePlayerDied = true;
    }
    form.s = Clamp01((lerp - kMenuBlendStart) / (1.0f - kMenuBlendStart));
    bool stepped = g.HasPlayerStartedStepping();
    form.menu = (Game::unscaledTime() - resetAtUnscaledTime < kStartViewSeconds && !stepped) ||
                (g.HasPlayerDied() && m_score == 0) || m_hasReachedFullMenuSincePlayerDied;
    if (cameraPositioner)
        cameraPositioner->cameraType =
            form.menu ? PositionInFrontOfCamera::CameraType::Menu : PositionInFrontOfCamera::CameraType::Main;
    // A present world shows its count from the first step, so that the player sees there is something to take.
    // Before it, the logo has the top of the screen to itself.
    if (m_counter) m_counter->drawZero = form.menu || (CountsPresents() && stepped);
    if (form.menu) {
        m_coinCounterInAmount = 0.0f;
        form.a = 1.0f;
        form.f = form.s;
    } else if (!stepped && m_score > 0) {
        ResetScore();
    }
    return form;
}

// In while coins fly to it and a moment after, and while the game is paused; never over the in-run menu.
void Score::UpdateCoinCounterInAmount(const Game& g) {
    float now = Game::unscaledTime();
    if (g.totalNumberOfTransientCollectedCoinEntities() > 0) coinsLastWantedInAtTime = now;
    bool wanted = (now - coinsLastWantedInAtTime < kCoinsStayInSeconds || g.IsPaused()) &&
                  g.inGameMenuState() == InGameMenuState::None;
    m_coinCounterInAmount = engine::math::MoveTowards(m_coinCounterInAmount, wanted ? 1.0f : 0.0f,
                                                      kCoinCounterSlideSpeed * Game::unscaledDeltaTime());
}

// The score is centred while walking and starts at its place in the menu; after a fall its small copy in the world
// swells a little as the camera pulls away. Returns the font size.
float Score::StyleCounter(const Game& g, const Form& form, float m) {
    float fontSize = form.f * (scaleWhenInGame + m * (scaleWhenInMenu() - scaleWhenInGame));
    NumericCounter* c = m_counter.Get();
    if (!c) return fontSize;
    c->alignment = 0.5f + m * kMenuAlignmentShift;
    GlobalReferences* refs = GlobalReferences::Instance();
    c->insideColor = g.IsChallengeLoaded() && refs ? refs->localPlayerTextColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    float copy = 0.0f;
    if (effectiveScore() != 0) {
        copy = kCopyScale;
        if (g.HasPlayerDied())
            copy *=
                1.0f + kCopySwell * Game::GetDistanceForTime(Clamp01(kCopySwellSpeed * g.timeSincePlayerLastDied()));
    }
    c->alsoDrawAtScale = copy;
    return fontSize;
}

// The display hangs in front of the play view, or of the menu view where the menu's frame puts it; a selection
// menu pushes it back out of the way.
void Score::PlaceDisplay(float m, const engine::Vec3& push) {
    engine::Vec3 inGame = Game::aspectRatio() < kPortraitAspect ? screenPosWhenInGamePortrait : screenPosWhenInGame;
    // While walking the score keeps clear of a notch; in the menu it goes where the menu's canvas, which keeps to
    // the safe area itself, puts it.
    inGame = PositionInFrontOfCamera::IntoSafeArea(inGame);
    engine::Vec3 offset = inGame + (screenPosWhenInMenu - inGame) * m;
    if (PositionInFrontOfCamera* positioner = cameraPositioner.Get()) {
        positioner->offsetFromCamera = offset;
        positioner->UpdateTransform();
        Owner().SetLocalPosition(InMenuFrame(menuFinalPosition.Get()) * m - push);
    } else {
        Owner().SetLocalPosition(offset - push);
    }
}

// The coin counter drops in from its hidden height beside the score, and moves with it to its own place in the
// end-of-run menu.
void Score::PlaceCoinCounter(float m, float f, float fontSize, const engine::Vec3& push) {
    if (coinCounter) coinCounter->alignment = 0.5f + 0.5f * m;
    engine::SceneObject* o = coinCounterTransform.Get();
    if (!o) return;
    float shown = 1.0f - std::pow(1.0f - m_coinCounterInAmount, 4.0f);
    float y = coinCounterOffscreenHeight + (coinCounterHeight - coinCounterOffscreenHeight) * Clamp01(shown);
    engine::Vec3 up = engine::math::kUp * y;
    o->SetLocalPosition(up + (InMenuFrame(coinFinalPosition.Get()) - up) * m - push);
    o->SetActive(fontSize > 0.0f);
    o->SetLocalScale(defaultCounterScale * f);
}

// The best score follows the number, however many digits it has, and grows in with the menu.
void Score::PlaceBestText(float s) {
    if (!bestScoreText) return;
    engine::SceneObject& o = bestScoreText->Owner();
    NumericCounter* c = m_counter.Get();
    float width = c ? c->LastDrawnWidth() : 0.0f;
    o.SetLocalPosition({width + kBestTextGap, o.LocalPosition().y, o.LocalPosition().z});
    o.SetLocalScale(engine::Vec3(s));
}

void Score::ShowWhatCounts(float fontSize) {
    NumericCounter* c = m_counter.Get();
    bool drawn = c && fontSize > 0.0f && (c->drawZero || c->currentValue > 0.0f);
    World* w = World::Instance();
    bool timed = w && w->scoreType == World::ScoreType::TIMED;
    const struct {
        engine::SceneObject* icon;
        bool wanted;
    } icons[] = {{presentIcon.Get(), CountsPresents()}, {timeIcon.Get(), timed}};
    for (const auto& [icon, wanted] : icons) {
        if (!icon) continue;
        bool show = wanted && drawn;
        if (icon->ActiveSelf() != show) icon->SetActive(show);
        if (show) icon->SetLocalScale(engine::Vec3(iconSizePerFontSize * fontSize));
    }
}

engine::Vec3 Score::InMenuFrame(const engine::SceneObject* point) const {
    const engine::SceneObject* frame = menuTransform.Get();
    if (!point || !frame) return engine::Vec3(0.0f);
    return frame->InverseTransformPoint(point->Position()) * frame->LocalScale();
}

void ScorePopup::Describe(engine::Type<ScorePopup>& type) {
    type.Field("scaleCurve", &ScorePopup::scaleCurve)
        .Field("heightCurve", &ScorePopup::heightCurve)
        .Field("moveTowardsScoreCurve", &ScorePopup::moveTowardsScoreCurve)
        .Field("timeScale", &ScorePopup::timeScale)
        .Field("heightScale", &ScorePopup::heightScale);
}

void ScorePopup::StartPopup(const engine::Vec3& pos, int32_t points) {
    worth = points;
    currentTime = 0.0f;
    m_hasAwardedPoints = false;
    Owner().SetPosition(pos);
    startPos = pos;
    startScale = engine::Vec3(1.0f);
    Advance(0.0f);
}

void ScorePopup::Award() {
    if (m_hasAwardedPoints) return;
    m_hasAwardedPoints = true;
    if (Score* s = Score::Instance()) s->AddStep(worth);
}

float ScorePopup::GetEndTimeScale() const { return scaleCurve.Empty() ? 0.0f : scaleCurve.Keys().back().time; }

void ScorePopup::OnFrame() { Advance(Game::unscaledDeltaTime()); }

void ScorePopup::Advance(float dt) {
    Game* g = Game::Instance();
    if (g && g->HasPlayerDied()) {
        Award();
        Utils::DestroyObject(&Owner(), false);
        return;
    }
    currentTime += timeScale * dt;
    Owner().SetLocalScale(startScale * scaleCurve.Evaluate(currentTime));
    float h = heightCurve.Evaluate(currentTime);
    float k = moveTowardsScoreCurve.Evaluate(currentTime);
    engine::Vec3 p = startPos + engine::math::kUp * heightScale * h;
    if (Score* s = Score::Instance()) p += (s->Owner().Position() - p) * Clamp01(k);
    Owner().SetPosition(p);
    if (k >= 1.0f) Award();
    if (currentTime > GetEndTimeScale()) {
        Award();
        Utils::DestroyObject(&Owner(), false);
    }
}

}  // namespace gameplay
