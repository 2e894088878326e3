/*
 * Gathers what the running game shows about itself into one set of fields and turns that into an
 * ordered JSON object that a script can be matched against. ObserveFrame must run after each
 * frame, since it collects the peaks that Read hands over and then clears. StateJson writes the
 * fields under fixed names, which IsStateField checks beforehand and FieldMatches looks up
 * afterwards. The hashes boil poses and lane layout down to one number, so that two runs can be
 * compared by a short string.
 */
#include "state_report.h"
#include "buttons.h"
#include "ui/text/translations.h"

#include <fmt/format.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "collection/character_badge.h"
#include "collection/character_turn_table.h"
#include "collection/sticker_editor_menu.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/save_store.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"
#include "gameplay/score.h"
#include "level/asset_pool.h"
#include "level/box_manager.h"
#include "standins/deep_link_receiver.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/tvos_input_module.h"

namespace playtest {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr float kMixerFloor = -80.0f;  // Decibels: the mixer's silence.

// `until` checks its field against this list while the script is parsed, before any state exists.
// A key added to StateJson must be added here too, or ReadUntil refuses it.
constexpr const char* kFields[] = {
    "scene",     "ready",    "menuState",      "world",       "deathType",  "language",   "steps",
    "score",     "distance", "coins",          "buttons",     "hash",       "layout",     "jointGap",
    "torsoTilt", "link",     "sfxVolume",      "musicVolume", "soundMuted", "adsWatched", "timeScale",
    "banner",    "badge",    "listenerVolume", "focus",       "capture",    "sticker",
};

// Feeds the four bytes lowest first by shifting, so the result does not depend on the machine's
// byte order: 1.0f, bits 0x3f800000, goes in as 00, 00, 80, 3f. FNV-1a needs the xor before the
// multiplication.
void Mix(uint64_t& hash, float value) {
    // Minus zero is the same place as zero.
    uint32_t bits = std::bit_cast<uint32_t>(value == 0.0f ? 0.0f : value);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= kFnvPrime;
    }
}

// Depth first, a parent before its children, so the result depends on the order of siblings as
// well as on their poses.
void MixPose(uint64_t& hash, const engine::SceneObject& o) {
    engine::Vec3 p = o.Position();
    engine::Quat q = o.Rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) Mix(hash, v);
    for (size_t i = 0; i < o.ChildCount(); ++i) MixPose(hash, o.Child(i));
}

// Padded to 16 digits, 255 giving 00000000000000ff, and kept as text because many JSON readers
// hold numbers as doubles, which cannot represent every 64-bit value.
std::string Hex(uint64_t value) { return fmt::format("{:016x}", value); }

int64_t RunScore() {
    gameplay::Score* s = gameplay::Score::Instance();
    return s ? s->score() : 0;
}

// A press this soon after a new run is ignored by the figure.
constexpr float kPressIgnoredAfterReset = 0.2f;

/// The lane's joints between `from` and `to`. Within one chunk they are mixed as the chunk laid them, measured from
/// its own start, so that the same chunk hashes alike wherever the street's origin lies; for the whole lane, where
/// they are and how often each slab was stepped on.
void MixLane(uint64_t& hash, const gameplay::Ground& lane, float from, float to, bool withinChunk) {
    for (size_t i = 0; i < lane.CrackCount(); ++i) {
        // A joint belongs to the range its maxPos falls in, `from` included and `to` not. With
        // bounds 0 to 20, a joint ending at exactly 20 is left to the range 20 to 40, so
        // neighbouring chunks never both count it.
        const gameplay::Crack& c = lane.CrackAt(i);
        if (c.maxPos() < from || c.maxPos() >= to) continue;
        if (withinChunk) {
            Mix(hash, c.localStartPoint);
            Mix(hash, c.length);
        } else {
            Mix(hash, c.minPos());
            Mix(hash, c.maxPos());
            Mix(hash, static_cast<float>(c.stepCount));
        }
        Mix(hash, static_cast<float>(c.crackType));
    }
}

/// The figure's every body, the player's lane and the score.
uint64_t PlayHash(const Game& game, const gameplay::BiPed* biPed) {
    // A missing figure or lane adds nothing, so with neither the hash rests on the score alone.
    // The order of figure, lane and score is part of the result.
    uint64_t hash = kFnvOffset;
    if (biPed)
        biPed->ForAllBodies([&](const gameplay::CharacterRigidbody& body) {
            engine::Vec3 p = body.Position();
            engine::Quat q = body.Rotation();
            for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) Mix(hash, v);
        });
    if (const gameplay::Ground* lane = game.mainPlayerGround())
        MixLane(hash, *lane, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), false);
    Mix(hash, static_cast<float>(RunScore()));
    return hash;
}

/// The joints and their kinds in the chunk the figure stands in, measured from the chunk's start.
uint64_t LayoutHash(const Game& game, const gameplay::BiPed* biPed) {
    const gameplay::Ground* lane = game.mainPlayerGround();
    int32_t length = Game::LengthPerChunk();
    // The length divides below, so it must be positive; 0 is reported when there is no chunk to
    // hash.
    if (!lane || length <= 0) return 0;
    float z = biPed ? biPed->averageFootPos().z : game.characterSpawnOffset().z;
    // Rounds down to the chunk's start, with floor so that negative positions work too: with a
    // length of 20, 47 gives 40, and -3 gives -20 where truncation would give 0.
    float start = std::floor(z / static_cast<float>(length)) * static_cast<float>(length);
    uint64_t hash = kFnvOffset;
    MixLane(hash, *lane, start, start + static_cast<float>(length), true);
    return hash;
}

// The badge on the figure's chest, as far as it shows: a model in place under a body that is drawn.
std::string PinnedBadge(const gameplay::BiPed* biPed) {
    const gameplay::CharacterSlice* body = biPed ? biPed->desiredBodySlice() : nullptr;
    const CharacterBadge* pin =
        body && body->gameObject() ? body->gameObject()->GetComponentInChildren<CharacterBadge>(true) : nullptr;
    const engine::SceneObject* model = pin ? pin->badgeModel() : nullptr;
    if (!model || !model->ActiveInHierarchy() || !pin->currentLoadedBadgeInfo()) return {};
    return pin->currentLoadedBadgeInfo()->name;
}

}  // namespace

void GameProbe::ObserveFrame(engine::Engine&) {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    gameplay::Figure* figure = table ? table->SelectedFigure() : nullptr;
    // Frames after a fall are left out, so the peaks describe the figure while it was up and not
    // the tumble.
    if (!figure || figure->legs().hasFallenOver()) return;
    worstJointGap = std::max(worstJointGap, figure->WorstJointGap());
    worstTorsoTilt = std::max(worstTorsoTilt, figure->TorsoTilt());
}

// Reading clears the peaks, so a second call before the next ObserveFrame reports 0 for both. A
// caller that needs them must keep the first result.
GameFields GameProbe::Read(engine::Engine&) {
    GameFields f;
    f.jointGap = worstJointGap;
    f.torsoTilt = worstTorsoTilt;
    // Cleared ahead of the early return below, so a report made before there is a game restarts
    // them too.
    worstJointGap = worstTorsoTilt = 0.0f;
    // An advert may hold the clock and the sound before there is a game, at the launch.
    f.timeScale = engine::Time::timeScale;
    f.listenerVolume = engine::AudioListener::volume;
    Game* game = Game::Instance();
    if (!game) return f;
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    f.ready = IsReady(*game, biPed);
    f.menuState = engine::EnumName(game->menuState());
    if (TVOSInputModule* remote = TVOSInputModule::current)
        if (MeshButton* focused = remote->activeValidSelectable()) f.focus = focused->Owner().Name();
    if (StickerEditorMenu* editor = StickerEditorMenu::Instance(); editor && game->IsInStickerEditor())
        if (engine::Animator* panel = editor->animator.Get()) f.sticker = panel->CurrentState();
    f.language = std::string(Translations::LanguageName(Translations::currentLanguage()));
    f.world = engine::EnumName(game->currentWorldType());
    f.deathType = biPed ? std::string(DeathTypeName(biPed->deathType())) : "None";
    f.steps = biPed ? StepsTaken(*biPed) : 0;
    f.score = RunScore();
    World* world = World::Instance();
    f.distance = world && world->DistanceReached ? world->DistanceReached->Value() : 0;
    f.coins = Inventory::Instance().Coins ? Inventory::Instance().Coins->Value() : 0;
    f.sfxVolume = Inventory::Instance().SFXVolume ? Inventory::Instance().SFXVolume->Value() : 0;
    f.musicVolume = Inventory::Instance().MusicVolume ? Inventory::Instance().MusicVolume->Value() : 0;
    // A mixer that gives no value for this parameter reads as 0, above the floor of -80, and so as
    // not muted.
    f.soundMuted = engine::Engine::Instance().Audio().Mixer().GetFloat("SFXVol").value_or(0.0f) <= kMixerFloor;
    f.adsWatched = Inventory::Instance().AdsWatched ? Inventory::Instance().AdsWatched->Value() : 0;
    f.link = Inventory::Instance().Store().Has(standins::kDeepLinkKey);
    f.poseHash = PlayHash(*game, biPed);
    f.layout = LayoutHash(*game, biPed);
    for (const PressableButton& b : PressableButtons()) f.buttons.push_back(b.name);
    // The translation key is reported rather than the shown text, so a script can test for it in
    // any language.
    if (engine::SceneObject* banner = game->deathBanner(); banner && banner->ActiveInHierarchy())
        if (const FontRenderer* text = banner->GetComponentInChildren<FontRenderer>(true))
            f.banner = text->translationKey.Key();
    f.badge = PinnedBadge(biPed);
    return f;
}

// The figure is tested first because later terms dereference it. The 0.2 s bound is inclusive:
// 0.19 is too soon, 0.2 passes. When the countdown applies, the moment it reaches
// kCountDownSeconds still counts as not ready.
bool IsReady(const Game& game, const gameplay::BiPed* biPed) {
    return biPed && !biPed->hasFallenOver() && game.IsInGameplay() && !Game::BlockInput() &&
           game.inGameMenuState() == InGameMenuState::None && !biPed->needsToLetGoBeforeAllowingInput &&
           game.unscaledTimeSinceReset() >= kPressIgnoredAfterReset &&
           !(game.ShouldShowCountDownTimerThisGame() &&
             game.unscaledTimeSinceReset() <= gameplay::BiPed::kCountDownSeconds);
}

// The index alone misses the step in progress, which counts once its foot is let go: at index 4
// the result is 4 while the foot still lifts and 5 after.
int64_t StepsTaken(const gameplay::BiPed& biPed) {
    return biPed.currentFootIndex + (biPed.hasStoppedLiftingCurrentFoot() ? 1 : 0);
}

// The name is looked up by the enum's numeric value, so the table must keep the enum's order: 3
// gives HitByCar. Values past the last entry, 10, give Count instead of reading beyond the table.
std::string_view DeathTypeName(gameplay::BiPed::DeathType type) {
    static constexpr std::string_view kNames[] = {"NotDead", "Crack",        "Stretch",      "HitByCar",
                                                  "Burned",  "MenuSwap",     "CaughtPlayer", "ReachedCheckpoint",
                                                  "Ice",     "ActivityFail", "SkippedSlab"};
    size_t i = static_cast<size_t>(type);
    return i < std::size(kNames) ? kNames[i] : "Count";
}

// The root's own pose is left out; a scene with no objects gives the bare offset basis.
uint64_t HashScenePoses(engine::Scene& scene) {
    uint64_t hash = kFnvOffset;
    const engine::SceneObject& root = scene.Root();
    for (size_t i = 0; i < root.ChildCount(); ++i) MixPose(hash, root.Child(i));
    return hash;
}

nlohmann::ordered_json PoolSizes() {
    nlohmann::ordered_json j;
    level::BoxManager* boxes = level::BoxManager::Existing();
    j["boxes"] = boxes ? boxes->boxesCreated : 0;
    j["boxesInUse"] = boxes ? boxes->boxesInUse : 0;
    j["cracks"] = gameplay::Crack::AllocatedCount();
    j["cracksInUse"] = gameplay::Crack::AllocatedCount() - gameplay::Crack::FreeCount();
    j["pooledCopies"] = level::AssetPoolContainer::CopyCount();
    return j;
}

bool IsStateField(std::string_view field) { return std::ranges::find(kFields, field) != std::end(kFields); }

// The JSON type keeps insertion order, so the order of these lines is the order of the output. The
// type of each value also decides how FieldMatches compares it.
nlohmann::ordered_json StateJson(const std::string& sceneName, const GameFields& g, uint64_t sceneHash) {
    nlohmann::ordered_json j;
    j["scene"] = sceneName;
    j["ready"] = g.ready;
    j["menuState"] = g.menuState;
    j["world"] = g.world;
    j["deathType"] = g.deathType;
    j["language"] = g.language;
    j["steps"] = g.steps;
    j["score"] = g.score;
    j["distance"] = g.distance;
    j["coins"] = g.coins;
    j["buttons"] = g.buttons;
    // The caller's scene hash is used only when Read found no game and left poseHash empty.
    j["hash"] = Hex(g.poseHash.value_or(sceneHash));
    j["layout"] = Hex(g.layout);
    j["jointGap"] = g.jointGap;
    j["torsoTilt"] = g.torsoTilt;
    j["link"] = g.link;
    j["sfxVolume"] = g.sfxVolume;
    j["musicVolume"] = g.musicVolume;
    j["soundMuted"] = g.soundMuted;
    j["adsWatched"] = g.adsWatched;
    j["timeScale"] = g.timeScale;
    j["banner"] = g.banner;
    j["badge"] = g.badge;
    j["listenerVolume"] = g.listenerVolume;
    j["focus"] = g.focus;
    return j;
}

bool FieldMatches(const nlohmann::ordered_json& state, const std::string& field, const std::string& value) {
    auto it = state.find(field);
    if (it == state.end()) return false;
    const nlohmann::ordered_json& f = *it;
    if (f.is_string()) return f.get<std::string>() == value;
    if (f.is_boolean()) return value == (f.get<bool>() ? "true" : "false");
    if (f.is_number()) {
        double wanted = 0.0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), wanted);
        // The whole text must be a number, so `10x` fails while `10.0` matches 10. Equality is
        // exact, with no tolerance.
        return error == std::errc() && end == value.data() + value.size() && f.get<double>() == wanted;
    }
    if (f.is_array()) {
        if (value == "[]") return f.empty();
        return std::ranges::any_of(
            f, [&](const auto& e) { return e.is_string() && e.template get<std::string>() == value; });
    }
    return false;
}

}  // namespace playtest
