// The score tag over a challenge opponent: a rolling number with the opponent's name above it and an arrow below,
// following the figure along the street within the screen's edges.
#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/challenger_biped.h"
#include "gameplay/challenges.h"
#include "gameplay/character_slice.h"
#include "gameplay/figure.h"
#include "gameplay/input_recording.h"
#include "gameplay/score.h"
#include "presentation/camera/main_camera.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/strings.h"

namespace gameplay {

namespace {
constexpr float kCounterFontSize = 0.5f, kCounterAlpha = 0.34f;
// The name shrinks by kNameShrinkInMenu on its way to the menu, from 0.35 to 0.13.
constexpr float kNameFontSize = 0.35f, kNameShrinkInMenu = 0.22f, kNameMaxWidth = 45.0f, kTagLineOffset = 0.25f;
constexpr float kNameHeightInMenu = 0.2925f;
constexpr float kArrowDrop = -0.3f, kArrowShift = -0.25f;
constexpr float kTagHeight = 2.0f, kTallScreenLift = 0.66f, kTallScreenAspect = 0.6f;
constexpr float kColumnOffset = 0.65f, kOwnLaneX = -0.6f;
constexpr float kTagWidth = 0.5f;
constexpr float kScreenEdgeLeft = 0.05f, kScreenEdgeRight = 0.95f;
constexpr float kFollowTime = 0.1f;
// High enough that the smoothing has in effect no speed limit.
constexpr float kLargeSpeed = 1e9f;
constexpr float kHiddenInMenuFrom = 0.2f;
// In the end-of-run menu the opponent's score stands this far below the player's, in the player's counter's units.
constexpr float kMenuLineBelow = 1.05f;

/// Where the camera's line of sight through `through` meets the plane of world x `planeX`; false when the line runs
/// along the plane or the point is behind the camera.
bool SightMeetsPlaneX(const engine::Camera& camera, const engine::Vec3& through, float planeX, engine::Vec3& out) {
    // With the eye at x 4, the point at x 0 and the plane at x -2, the factor is (-2 - 4) / -4 =
    // 1.5, so the meeting point lies half as far again beyond the point.
    const engine::Vec3 eye = camera.Owner().Position();
    const engine::Vec3 along = through - eye;
    if (glm::dot(along, camera.Owner().Forward()) <= 0.0f || std::abs(along.x) < 1e-6f) return false;
    out = eye + along * ((planeX - eye.x) / along.x);
    return true;
}

/// The z at which screen column `share` (0 left, 1 right) crosses the line of world x `x` and height `y`; found by
/// halving, since the column's z moves one way along the line.
float ZAtScreenColumn(const engine::Camera& camera, float share, float x, float y, float around) {
    const float width = engine::Graphics::ScreenSize().x, wanted = share * width;
    // The search covers 60 units either side of the given z; a column that crosses outside that
    // range yields a value at the nearer end.
    float lo = around - 60.0f, hi = around + 60.0f;
    // Which way the screen x grows with z depends on the side the camera looks from, so it is
    // measured first and the halving works for both.
    const bool rising = camera.WorldToScreenPoint({x, y, hi}).x > camera.WorldToScreenPoint({x, y, lo}).x;
    for (int i = 0; i < 32; ++i) {
        const float mid = 0.5f * (lo + hi);
        const float at = camera.WorldToScreenPoint({x, y, mid}).x;
        if ((at < wanted) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5f * (lo + hi);
}
}  // namespace

engine::Vec3 ChallengerBiped::MenuScorePosition(const engine::Vec3& fallback, float& scale) {
    const Score* score = Score::Instance();
    const NumericCounter* own = score ? score->counter() : nullptr;
    // The scale is left untouched on this path, so the caller has to set it beforehand.
    if (!own) return fallback;
    const engine::SceneObject& o = own->Owner();
    scale = o.LossyScale().y;
    // Centred under the player's number, with room for the opponent's name between the two.
    const engine::Vec3 centre = o.Position() + o.Right() * ((0.5f - own->alignment) * own->LastDrawnWidth() * scale);
    // With an alignment of 0, a drawn width of 4 and a scale of 0.5, the centre lies 1 unit to the
    // right of the counter's origin and the result 0.525 below that.
    return centre - o.Up() * (kMenuLineBelow * scale);
}

void ChallengerBiped::SetCutoutOnRenderers(float amount) {
    if (!m_figure) return;
    for (const CharacterSlice* slice :
         {static_cast<const CharacterSlice*>(&m_figure->legs()), static_cast<const CharacterSlice*>(&m_figure->body()),
          static_cast<const CharacterSlice*>(&m_figure->head())})
        for (const CharacterSlice::CharacterMeshRenderer& r : slice->renderers())
            if (engine::MeshRenderer* renderer = r.renderer.Get())
                renderer->PropertyBlock().SetFloat("_CuttoutMaskScalar", amount);
}

// The arrow turns in its own plane to point at the opponent's place on the street, as the camera sees it.
void ChallengerBiped::TurnArrow(FontRenderer& pointer, float tagZ) const {
    engine::Camera* camera = MainCamera::Instance();
    engine::SceneObject& o = pointer.Owner();
    engine::Vec3 aim;
    // When there is no usable line of sight, the arrow keeps the rotation it had.
    if (!camera || !SightMeetsPlaneX(*camera, {0.0f, 0.0f, tagZ}, o.Position().x, aim)) return;
    const engine::Vec3 at = o.Position();
    // The tag is turned a quarter about the up axis, so its text runs along world z and the angle
    // is taken from y over z. An aim straight below the arrow gives -90 degrees, which points the
    // ">" down.
    const float angle = std::atan2(aim.y - at.y, aim.z - at.z) * engine::math::kRadToDeg;
    o.SetLocalRotation(engine::math::AngleAxis(angle, engine::math::kForward));
}

void ChallengerBiped::CreateScoreTag() {
    engine::Scene* scene = GetScene();
    ::Game* g = ::Game::Instance();
    // OnAfterFrame calls this each frame; a live counter means the tag already exists.
    if (!scene || counter) return;
    engine::SceneObject& tag = scene->CreateObject("PlayerScore", g ? g->rootTransform.Get() : nullptr);
    NumericCounter& n = tag.AddComponent<NumericCounter>();
    n.SetDesiredValue(0.0f);
    n.drawZero = true;
    n.castShadows = false;
    n.fontSize = kCounterFontSize;
    n.alpha = kCounterAlpha;
    tag.SetRotation(engine::math::AngleAxis(-90.0f, engine::math::kUp));
    engine::SceneObject& name = scene->CreateObject("NameTag", &tag);
    name.SetLocalPosition({0.0f, kTagLineOffset, 0.0f});
    FontRenderer& nameText = name.AddComponent<FontRenderer>();
    nameText.alignment = {0.0f, 0.5f, 0.5f};
    nameText.castShadows = false;
    nameText.maxWidth = kNameMaxWidth;
    nameText.maxLines = 1;
    nameText.fontSize = kNameFontSize;
    // The name is the opponent's own text: it goes in whole through the one placeholder, never as a format.
    nameText.text = "{0}";
    engine::SceneObject& arrowObject = scene->CreateObject("Arrow", &tag);
    arrowObject.SetLocalPosition({0.0f, -kTagLineOffset, 0.0f});
    FontRenderer& arrowText = arrowObject.AddComponent<FontRenderer>();
    arrowText.text = ">";
    arrowText.maxLines = 1;
    arrowText.castShadows = false;
    arrowText.alignment = {0.1f, 0.5f, 0.5f};
    arrowText.fontSize = kNameFontSize;
    counter = &n;
    nameTag = &nameText;
    arrow = &arrowText;
    // The unset value makes the next frame place the tag at the figure's feet at once instead of
    // gliding there from an old position.
    currentNameTagWorldX = kTagUnset;
    currentNameTagWorldXVelocity = 0.0f;
}

void ChallengerBiped::DestroyScoreTag() {
    engine::Scene* scene = GetScene();
    // The name and the arrow are children of the counter's object, so destroying that one object
    // removes the whole tag.
    if (NumericCounter* n = counter.Get(); n && scene) scene->Destroy(n->Owner());
    counter = {};
    nameTag = {};
    arrow = {};
}

void ChallengerBiped::OnAfterFrame() {
    ::Game* g = ::Game::Instance();
    const ChallengeInfo& challenge = WendleChallenges::currentChallengeInfo();
    const ChallengeInfo::Opponent* me = challenge.OpponentAt(opponentIndex);
    if (!g || !g->IsChallengeLoaded() || !me) return;
    CreateScoreTag();
    NumericCounter* n = counter.Get();
    FontRenderer* name = nameTag.Get();
    FontRenderer* pointer = arrow.Get();
    engine::Camera* camera = MainCamera::Instance();
    if (!n || !name || !pointer || !camera) return;

    const World* world = World::Instance();
    const bool timed = world && world->scoreType == World::ScoreType::TIMED;
    const bool best = opponentIndex == challenge.bestOpponentIndex;
    const float L = g->currentCameraLerpBetweenInGameAndMenu();
    // Timed scores are whole tenths of a second, so 193 has to read as 19.3.
    n->useDecimalPointAtIndex = timed ? 1 : 0;
    name->stringToInsert =
        me->player.username.empty() ? Strings::DefaultOpponentPlayerName.Translation() : me->player.username;
    // A zero is drawn only for an opponent that has a result, which keeps "no score yet" apart
    // from a real 0.
    n->drawZero = me->hasSetScore;
    int layer = spawnedPos.x < kOwnLaneX && L < 0.5f ? Layers::UI_World3D.Index() : Layers::UI.Index();
    // The width follows the name up to 0.5: a name measuring 0.3 gives 0.3, one measuring 0.8
    // gives 0.5, and one not yet measured also gives 0.5.
    const float W =
        std::min(kTagWidth, name->localBoundsSize().x > 0.0f
                                ? std::min(name->localBoundsSize().x, kNameMaxWidth * name->unitsPerFontTexel())
                                : kTagWidth);
    // None while a shot of its own holds the camera; it shrinks away as the pause menu's unpause button comes in.
    const float V = MainCamera::overrideCameraState.IsValid()
                        ? 0.0f
                        : engine::math::Clamp01(1.0f - (unpauseVisibility ? unpauseVisibility() : 0.0f));

    BiPed* legs = this->legs();
    // These starting values serve an opponent without a figure: the best one sits fully at its
    // menu place and grows with the camera's move, and the others get scale 0. With a figure, M,
    // S, A and d are all replaced below.
    float value = static_cast<float>(bestScore()), M = best ? 1.0f : L, S = best ? L * V : 0.0f, A = 0.5f, d = 1.0f,
          F = 1.0f;
    engine::Vec3 P = n->Owner().Position();
    if (legs) {
        const InputRecordingPlaybackState* replay = legs->playback();
        const InputRecording* run = legs->recordedInput();
        // Follows the replay's running score when the run carries score data; otherwise the final
        // result stands from the start.
        if (run && !run->scoreData.empty() && replay) {
            value = static_cast<float>(replay->currentScore());
        } else {
            n->SetDesiredValue(value);
            if (!timed) n->Reset();
        }
        const float feetZ = legs->averageFootPos().z;
        if (currentNameTagWorldX <= kTagUnset) currentNameTagWorldX = feetZ;
        currentNameTagWorldX = NumericCounter::SmoothDamp(currentNameTagWorldX, feetZ, currentNameTagWorldXVelocity,
                                                          kFollowTime, kLargeSpeed, engine::Time::deltaTime);
        const float y = kTagHeight + (::Game::aspectRatio() < kTallScreenAspect ? kTallScreenLift : 0.0f);
        const BiPed* player = BiPed::Instance();
        // Without a player the distance comes out as 0, which gives the faintest tag.
        const float playerZ = player ? player->averageFootPos().z : currentNameTagWorldX;
        // Rises with the distance to the player: 0.34 up to half a unit apart, 0.595 at one unit,
        // and 0.85 from one and a half units on. The same number sets the tag's opacity and,
        // inverted, the figure's cutout.
        const float c = 0.34f + 0.51f * engine::math::Clamp01(std::abs(playerZ - currentNameTagWorldX) - 0.5f);
        // Cut out most where it overlaps the player; an opponent on a far lane hides nothing and is not cut.
        SetCutoutOnRenderers(spawnedPos.x < kOwnLaneX ? 0.0f : 1.0f - c);
        const float X = spawnedPos.x + kColumnOffset;
        // The screen edges are turned into z positions at the tag's own x and height, so the
        // limits hold for the current camera.
        const float zL = ZAtScreenColumn(*camera, kScreenEdgeLeft, X, y, currentNameTagWorldX);
        const float zR = ZAtScreenColumn(*camera, kScreenEdgeRight, X, y, currentNameTagWorldX);
        const float h = W * 0.5f;
        // u and gr slide the alignment near the edges so that the text stays on screen. With W at
        // 0.5 and zL below zR, the tag is left-aligned (0) at zL, centred (0.5) from 0.25 inside
        // it, and right-aligned (1) at zR.
        const float u = h > 0.0f ? engine::math::Clamp01((currentNameTagWorldX - zL) / h) : 0.0f;
        const float gr = h > 0.0f ? engine::math::Clamp01((currentNameTagWorldX - (zR - h)) / h) : 0.0f;
        const float base = 0.5f * u + 0.5f * gr;
        // M is how far the tag has moved to its menu place: 0 while the player lives and the
        // opponent is stepping, otherwise the camera's own blend.
        M = (!g->HasPlayerDied() && legs->HasStartedStepping()) ? 0.0f : L;
        if (const Score* score = Score::Instance(); score && score->hasReachedFullMenuSincePlayerDied()) M = 1.0f;
        // Only the best opponent's score goes to the menu; the others stay above their lanes in
        // the world layer.
        if (!best) {
            M = 0.0f;
            layer = Layers::UI_World3D.Index();
        }
        A = base + (0.5f - base) * engine::math::Clamp01(M);
        // The bounds are sorted because zL may be the larger one, depending on the camera's side,
        // and std::clamp needs them in order.
        P = {X, y, std::clamp(currentNameTagWorldX, std::min(zL, zR), std::max(zL, zR))};
        S = V;
        d = c;
        if (timed) {
            value = std::floor(legs->totalTimeAliveStepping() * 10.0f);
            // On a timed world F is 0 during the run, which takes the number's size to 0 and
            // leaves the name and arrow; the number grows in with the move to the menu.
            F = M;
        }
        // Once the opponent is down for good, the recorded result replaces the running value, so
        // the tag ends on the official score.
        if (legs->hasFallenOver() && !legs->WillAutoRevive() && me->hasSetScore)
            value = static_cast<float>(bestScore());
    } else if (timed) {
        F = M;
    }
    n->SetDesiredValue(value);
    const float m = engine::math::Clamp01(M);
    if (M > 0.0f) {
        // Starts at 1 because MenuScorePosition leaves it alone when the player has no counter;
        // the target is then P itself and nothing moves.
        float menuScale = 1.0f;
        const engine::Vec3 settle = MenuScorePosition(P, menuScale);
        P += (settle - P) * m;
        // Blends towards the player's scale: with S at 1, a menu scale of 3 and m at 0.5, the
        // result is 2.
        S *= 1.0f + (menuScale - 1.0f) * m;
    }
    // The tag is hidden for most of its way to the menu, from M 0.2 on, until the menu's canvas is
    // up; without that callback it stays hidden.
    const bool active = M < kHiddenInMenuFrom || (menuCanvasActive && menuCanvasActive());
    if (n->Owner().ActiveSelf() != active) n->Owner().SetActive(active);
    n->alignment = A;
    // The name starts W * A to the left of the origin, so it shifts with the alignment: -0.25 for
    // a W of 0.5 when centred. Its height goes from 0.25 * F to 0.2925 as m reaches 1.
    name->Owner().SetLocalPosition(
        {-(W * A), kTagLineOffset * F + m * (kNameHeightInMenu - kTagLineOffset * F), name->Owner().LocalPosition().z});
    n->Owner().SetPosition(P);
    n->Owner().SetLocalScale(engine::Vec3(S));
    // The arrow moves against the alignment, to 0.125 for a left-aligned tag and -0.125 for a
    // right-aligned one, which keeps it under the text.
    pointer->Owner().SetLocalPosition({(A - 0.5f) * kArrowShift, kArrowDrop, 0.0f});
    TurnArrow(*pointer, currentNameTagWorldX);
    // The arrow shrinks to nothing at the menu place, where there is no figure below to point at.
    pointer->fontSize = (1.0f - M) * kNameFontSize;
    const GlobalReferences* refs = GlobalReferences::Instance();
    const engine::Color colour = refs ? refs->opponentPlayerTextColor : engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    n->insideColor = colour;
    name->color = colour;
    pointer->color = colour;
    n->fontSize = kCounterFontSize * F +
                  m * ((Score::Instance() ? Score::Instance()->scaleWhenInMenu() : 1.0f) - kCounterFontSize * F);
    name->fontSize = kNameFontSize - kNameShrinkInMenu * m;
    // Halves the distance between d and 0.5, so the tag varies less than the cutout: 0.34 becomes
    // 0.42 and 0.85 becomes 0.675. The next line then takes it to fully opaque in the menu.
    const float dd = d + (0.5f - d) * 0.5f;
    const float alpha = dd + (1.0f - dd) * m;
    n->alpha = alpha;
    name->alpha = alpha;
    pointer->alpha = alpha;
    // The layer is set on all three objects, so the name and arrow are drawn in the same layer as
    // the number.
    for (engine::SceneObject* o : {&n->Owner(), &name->Owner(), &pointer->Owner()}) o->SetLayer(layer);
}

}  // namespace gameplay
