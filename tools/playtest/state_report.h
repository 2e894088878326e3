#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/biped.h"

class Game;

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace playtest {

/// What the game tells playtest about itself. The neutral values stand until the game fills them in.
struct GameFields {
    bool ready = false;  ///< A press now would walk.
    std::string menuState = "None";
    std::string world = "None";
    std::string deathType = "None";
    std::string language = "English";
    int64_t steps = 0;
    int64_t score = 0;
    int64_t distance = 0;  ///< The world's saved best.
    int64_t coins = 0;
    bool link = false;                 ///< A link waits for the game to pick it up.
    std::vector<std::string> buttons;  ///< Names of those a player could press now.
    std::optional<uint64_t> poseHash;  ///< The figure's pose, the lanes and the score; nothing: hash the whole scene.
    uint64_t layout = 0;               ///< Joints and kinds of the chunk the figure stands in.
    float jointGap = 0.0f;             ///< The worst since the last report, between a joint's two anchors.
    float torsoTilt = 0.0f;            ///< The worst since the last report, degrees from upright.
    int64_t sfxVolume = 0;             ///< The saved sound-effects setting.
    int64_t musicVolume = 0;           ///< The saved music setting.
    bool soundMuted = false;           ///< The game's own sound effects are silent in the mixer this frame.
    int64_t adsWatched = 0;            ///< The saved count of rewarded videos watched to the end.
    float timeScale = 1.0f;            ///< The engine's time scale: 0 while an advert stands in front.
    float listenerVolume = 1.0f;       ///< The whole mix's loudness: 0 while an advert has the sound.
    std::string banner;                ///< The text key of the banner after a fall or a finish; empty while none.
    std::string badge;                 ///< The name of the badge pinned on the player's figure; empty while none.
    std::string focus;                 ///< The object of the remote control's focused button; empty while none.
    std::string sticker;               ///< The sticker editor's panel state while it is open; empty otherwise.
};

/// Reads the game's side of `state`, watching every frame for the worst values.
class GameProbe {
public:
    /// Called after every frame.
    void ObserveFrame(engine::Engine& engine);
    /// The fields now; the worst values start again.
    GameFields Read(engine::Engine& engine);

private:
    float worstJointGap = 0.0f;
    float worstTorsoTilt = 0.0f;
};

/// A press now would walk the figure.
bool IsReady(const Game& game, const gameplay::BiPed* biPed);
/// Steps begun and let go this run: the same count as `state`'s.
int64_t StepsTaken(const gameplay::BiPed& biPed);
std::string_view DeathTypeName(gameplay::BiPed::DeathType type);

/// FNV-1a over the bit patterns of the world position and rotation of every object, in hierarchy order.
uint64_t HashScenePoses(engine::Scene& scene);

/// The sizes of the level's pools, for `profile`: boxes and cracks ever made and in use, and the pooled copies of
/// props, cars and hazards ever made.
nlohmann::ordered_json PoolSizes();

/// Whether `state` has a field of this name.
bool IsStateField(std::string_view field);

/// The `state` line: the fields in a fixed order.
nlohmann::ordered_json StateJson(const std::string& sceneName, const GameFields& game, uint64_t sceneHash);

/// Whether the field of `state` reads as `value`: text as is, numbers by value, true and false, and a list when
/// `value` is one of its entries ([] for an empty list).
bool FieldMatches(const nlohmann::ordered_json& state, const std::string& field, const std::string& value);

}  // namespace playtest
