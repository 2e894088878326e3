#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/scene/component.h"

// Not built yet: the edition controller. Only what the game controller asks of it so far, with neutral answers:
// no holiday, no activity, no consent view, and its buttons stay hidden.
class VantoControl final : public engine::Component {
public:
    static void Describe(engine::Type<VantoControl>&) {}

    /// Sets the title logo for the current language.
    void ChangeLogo() {}
    void isShowHolidayEntranceButon(bool /*show*/) {}
    bool isShowHolidayEntranceForPlaying() const { return false; }
    void isShowReplaykitButton(bool /*show*/) {}
    /// The consent panel is showing; world select waits for it.
    bool isShowedGDPRView() const { return false; }
    bool isAfterActivity() const { return false; }
    void RefreshSpotLight() {}

    // Which event characters the prize machine and the turntable may show or give, by asset name (exact case).
    // The holiday set is bought with presents and given by the machine only through `CNYLaunchIndex`.
    static const std::array<std::string_view, 5> exclusionCharacterName;
    static const std::array<std::string_view, 2> exclusionHolidayCharacterName;
    static const std::array<std::string_view, 3> sortCharacterName;
    static const std::array<std::string_view, 3> dontShowCharacterName;
    static const std::array<std::string_view, 8> dontGachaCharacterName;
    static bool isExclusionCharacterName(std::string_view name);
    static bool isExclusionCharacterName(std::span<const std::string_view> list, std::string_view name);
    static bool isDontGachaAndUpsellCharacter(std::string_view name);
    /// Among the machine's holiday-set tiles in runway order, the one the next launch must land on; -1 none.
    static inline int32_t CNYLaunchIndex = -1;

    /// Whether a death may be offered a revive: a run long enough for the player's best, or the same joint
    /// failing them several times in a row.
    bool VantoShowReviveVideoRule();
    /// Counts crack deaths on one joint; answers true on the `sameCrackRule`-th in a row, and starts again.
    bool isSameCrackDead();
    /// One death through the same-joint count: `crackDeath` says whether a joint killed the player.
    bool CountSameCrackDeath(bool crackDeath);
    /// The run score that earns a revive for a player with this best; -1 where the rule sets none.
    static int32_t ReviveScoreThreshold(const std::array<int32_t, 8>& rule, int32_t bestScore);

    /// Best-score ranges and the run score each asks for: [lo, hi) -> threshold, twice, then from -> threshold.
    std::array<int32_t, 8> distanceRule{0, 50, 10, 50, 100, 20, 100, 30};
    int32_t sameCrackRule = 3;
    /// The joint that a foot of the player touched last, and the one the count is about, by their place in the lane:
    /// the place names the same joint from one run to the next, whichever slab object the pool gives it.
    std::optional<int32_t> vantoCurrentCrack;
    std::optional<int32_t> vantoDeathCrack;
    int32_t vantoSameCrackDeadCount = 0;

    bool isShowHolidayEntrance = false;
    engine::Ref<engine::SceneObject> HolidayEntranceButton;
    bool isMoving = false;  ///< The player has started walking this run.
    bool notNormalAnalytic = false;
    bool isActiveActivity = false;
    int startingPoint = 0;
    float startingTime = 0.0f;
};
