// Where the score is drawn: in front of the camera while walking, moving into the end-of-run view after a death;
// and the pop-ups that fly to it.
#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "engine/scene/scene_object.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "gameplay/score.h"
#include "presentation/position_in_front_of_camera.h"
#include "ui/font_renderer.h"
#include "ui/numeric_counter.h"

namespace gameplay {

namespace {
constexpr float kFullyInMenu = 0.999f;
constexpr float kMenuBlendStart = 0.1f;  // The score only starts to grow once the menu camera is on its way.
constexpr float kStartViewSeconds = 0.4f;
constexpr float kPortraitAspect = 0.6f;
constexpr float kMenuAlignmentShift = -0.5f;  // In the menu the score is right-aligned against its frame.
constexpr float kPushBackDepth = 5.0f;        // A selection menu pushes the score away from the camera.
constexpr float kBestTextGap = 0.25f;
constexpr float kSelectionMenuHidesScore = 0.7f;
constexpr float kCoinsStayInSeconds = 1.5f;
constexpr float kCoinCounterSlideSpeed = 2.0f;  // A full slide in half a second.

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Score::UpdateDisplay() {
    Game* g = Game::Instance();
    if (!g) return;
    float lerp = g->currentCameraLerpBetweenInGameAndMenu();
    bool dead = g->HasPlayerDied();
    float a = 0.0f;
    if (dead) {
        a = lerp;
        if (lerp > kFullyInMenu) m_hasReachedFullMenuSincePlayerDied = true;
    } else {
        a = effectiveScore() <= 0 ? lerp : 0.0f;
        if (g->IsInGameplay())
            m_hasReachedFullMenuSincePlayerDied = false;
        else if (a > kFullyInMenu)
            m_hasReachedFullMenuSincePlayerDied = true;
    }
    float s = Clamp01((lerp - kMenuBlendStart) / (1.0f - kMenuBlendStart));
    bool stepped = g->HasPlayerStartedStepping();
    bool menuForm = (Game::unscaledTime() - resetAtUnscaledTime < kStartViewSeconds && !stepped) ||
                    (dead && m_score == 0) || m_hasReachedFullMenuSincePlayerDied;
    float f = 1.0f;
    if (menuForm) {
        a = 1.0f;
        f = s;
        m_coinCounterInAmount = 0.0f;
    } else if (!stepped && m_score > 0) {
        ResetScore();
    }
    if (!menuForm) UpdateCoinCounterInAmount(*g);
    float m = Clamp01(a);

    float fontSize = f * (scaleWhenInGame + m * (scaleWhenInMenu() - scaleWhenInGame));
    // Nothing scored yet is not worth a number on the screen; a selection menu takes the screen.
    if (score() == 0 || g->anySelectionMenuInAmount() > kSelectionMenuHidesScore) fontSize = 0.0f;
    if (counter) {
        counter->numberToInsert = score();
        counter->fontSize = fontSize;
        counter->alignment.x = 0.5f + m * kMenuAlignmentShift;
    }

    engine::Vec3 inGame = Game::aspectRatio() < kPortraitAspect ? screenPosWhenInGamePortrait : screenPosWhenInGame;
    engine::Vec3 offset = inGame + (screenPosWhenInMenu - inGame) * m;
    engine::Vec3 push =
        engine::math::kForward * (kPushBackDepth * std::pow(Clamp01(2.0f * g->anySelectionMenuInAmount()), 4.0f));
    if (PositionInFrontOfCamera* positioner = cameraPositioner.Get()) {
        positioner->cameraType =
            menuForm ? PositionInFrontOfCamera::CameraType::Menu : PositionInFrontOfCamera::CameraType::Main;
        positioner->offsetFromCamera = offset;
        positioner->UpdateTransform();
        Owner().SetLocalPosition(InMenuFrame(menuFinalPosition.Get()) * m - push);
    } else {
        Owner().SetLocalPosition(offset - push);
    }
    PlaceCoinCounter(m, f, fontSize, push);

    if (bestScoreText) {
        engine::SceneObject& o = bestScoreText->Owner();
        float width = counter ? counter->PreferredWidth() : 0.0f;
        o.SetLocalPosition({width + kBestTextGap, o.LocalPosition().y, o.LocalPosition().z});
        o.SetLocalScale(engine::Vec3(s));
    }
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

// The coin counter drops in from above the score, and moves with it to its own place in the end-of-run menu.
void Score::PlaceCoinCounter(float m, float f, float fontSize, const engine::Vec3& push) {
    NumericCounter* coins = coinCounter.Get();
    if (!coins) return;
    float shown = 1.0f - std::pow(1.0f - m_coinCounterInAmount, 4.0f);
    float y = coinCounterOffscreenHeight + (coinCounterHeight - coinCounterOffscreenHeight) * Clamp01(shown);
    engine::Vec3 up = engine::math::kUp * y;
    engine::SceneObject& o = coins->Owner();
    o.SetLocalPosition(up + (InMenuFrame(coinFinalPosition.Get()) - up) * m - push);
    coins->alignment = 0.5f + 0.5f * m;
    o.SetActive(fontSize > 0.0f);
    o.SetLocalScale(defaultCounterScale * f);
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
