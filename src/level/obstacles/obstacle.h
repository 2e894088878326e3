#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/type.h"

namespace engine {
class Template;
}

/// A kind of joint hazard (a geyser, a web, a filled joint): how it fires and what it looks like. Loaded by name
/// from "Environments/Obstacles/" and shared by every joint of that kind.
class Obstacle final : public engine::Asset {
public:
    /// The kinds the paving places in joints, by name.
    static constexpr const char* kGeyser = "Geyser";
    static constexpr const char* kWeb = "Web";

    /// How a geyser fires. Times are seconds of scaled game time.
    struct Stats {
        static void Describe(engine::Type<Stats>& type);

        float rateOfFire = 0.5f;  ///< Between shots of one cycle.
        int32_t clipSize = 1;     ///< Shots per cycle.
        float reloadTime = 2.0f;  ///< Quiet time before the first shot of a cycle.
        /// How long one shot keeps the joint blocked by flame.
        float projectileSpeed = 0.5f;

        float CycleTime() const { return reloadTime + rateOfFire * static_cast<float>(clipSize - 1); }
    };

    static void Describe(engine::Type<Obstacle>& type);

    /// The kind of that name, loaded on first use and remembered, also when there is none (then nullptr).
    static Obstacle* GetLoadInfo(const std::string& obstacle);
    /// Loads, ahead of play, every kind the paving can ask for whose file is there, so that the first joint of a
    /// kind never stalls a frame with reading files. A kind that is missing stays for its first joint to report.
    static void LoadPavingKinds();

    std::vector<Stats> stats;
    /// Chosen by a pattern's index instead of `stats`.
    std::vector<Stats> custom;
    engine::Template* visual = nullptr;
};
