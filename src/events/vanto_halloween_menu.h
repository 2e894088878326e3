#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "ui/text/translations.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class SceneObject;
}  // namespace engine
namespace gameplay {
class CharacterSlice;
}
namespace collection {
struct CharacterProperties;
}
class FontRenderer;
class MeshButton;
struct MissionItemInfo;
class VantoHalloweenMenu;

/// One row of the Halloween menu: a mission, its progress and its claim button.
class MissionItem final : public engine::Component {
public:
    static void Describe(engine::Type<MissionItem>& type);

    void Bind(VantoHalloweenMenu& owner, const MissionItemInfo* mission);
    void Refresh();
    void gotoMission();
    void getRewards();

    static constexpr float kFullBarWidth = 543.6f;
    static constexpr float kBarMeshWidth = 10.0f;  ///< The bar mesh's own length.

    const MissionItemInfo* missionItemInfo = nullptr;
    engine::Ref<engine::MeshRenderer> icon;
    engine::Ref<engine::SceneObject> leavedObject, getRewardObject, gotRewardObject;
    engine::Ref<FontRenderer> contentText, processText, numberText;
    engine::Ref<engine::SceneObject> processObj;
    /// Canvas units of the bar at its full width, which stands for the authored 543.6.
    float barLength = 10.0f;

private:
    void OnCreate() override;

    VantoHalloweenMenu* menu = nullptr;
};

/// The Halloween event's screen: the missions of one event day, the exchange of points for the event character's
/// slices, and a view of a slice just won.
class VantoHalloweenMenu final : public engine::Component {
public:
    static void Describe(engine::Type<VantoHalloweenMenu>& type);
    VantoHalloweenMenu();
    ~VantoHalloweenMenu() override;

    void clickMissionsButton();
    void clickExchangeButton();
    void nextDayMission();
    void previousDayMission();
    void exitMission();
    void gotoHalloweenActivity();
    /// Buys the slice of that name ("head", "body" or "leg") for 300 points.
    void ExchangeItem(const std::string& name);
    void clickShowTips(bool defaultValue);
    void numberChange(int32_t from, int32_t to);
    void showResultView(const std::string& name);
    void refreshButton(bool isShowMission);
    void refreshArrowButton();
    void refreshBuyButtons();
    void GotRewards(const std::string& name, const std::string& productId);
    /// Whole days, then hours and minutes of two digits, each with its unit.
    static std::string FormattedTimeString(int64_t seconds, bool chineseSimplified);
    /// Whether the slice of that product id is owned, whatever unlocked it.
    static bool IsGotRewards(const std::string& productId);

    bool MissionsShown() const;
    int32_t CurrentShowDay() const { return currentShowDay; }
    int32_t ShownPoints() const { return result; }
    bool HasDisplaySlice() const;
    const std::vector<engine::Ref<MissionItem>>& Rows() const { return missionItems; }

    // Authored.
    engine::Vec3 desiredCameraPosition{0.0f}, desiredPortraitCameraPosition{0.0f};
    engine::Vec3 desiredCameraLookat{0.0f}, desiredPortraitCameraLookat{0.0f};
    engine::Ref<engine::SceneObject> locate;
    std::string pointsImage, headImage, bodyImage, legsImage;  ///< Icon meshes of the rows.
    TranslationReference missionDailyText, missionCoinText, missionReviveText, missionGachaText, missionDestanceText;
    TranslationReference missionDayText, TitleText, missionButtonText, exchangeButtonText, tipsText, tips1Text,
        tipsButtonText;
    std::vector<TranslationReference> rewardNameText;
    engine::Curve contentInAnimationCurve;
    engine::Ref<engine::SceneObject> contentTransform;
    /// The content's size on a wide screen, whose short side is its height: the panel is taller than it is wide,
    /// and at full size it would touch the top and the bottom of the screen.
    float landscapeScale = 1.0f;
    engine::Ref<engine::SceneObject> missionViewObject, resultView2DObject, resultViewObject;
    engine::Ref<engine::SceneObject> missionsObj, exchangeObj;
    engine::Ref<MeshButton> missionButton, exchangeButton;
    engine::Ref<FontRenderer> dayText, pointsText, timeText, showTips;
    std::vector<engine::Ref<engine::SceneObject>> buyButtonObjects;    ///< Head, body, leg, then their markers.
    std::vector<engine::Ref<engine::SceneObject>> arrowButtonObjects;  ///< Previous, next, and their disabled looks.
    std::vector<engine::Ref<MeshButton>> backgroundImages;
    std::vector<engine::Ref<FontRenderer>> titleAndButtonText;
    std::vector<engine::Ref<FontRenderer>> resultViewText;
    engine::Ref<engine::MeshRenderer> resultViewItemImage;
    std::vector<std::string> rewardImages;  ///< Meshes of the six slices shown in the result view.
    std::string character;                  ///< The catalogue name of the character whose head is shown.
    engine::Ref<engine::SceneObject> pointsEarnedTransform;
    engine::Curve pointsEarnedPopAnimation;
    engine::Ref<engine::AudioSource> pointsEarnedSound;
    engine::Ref<engine::SceneObject> displaySliceAnchor;
    std::vector<std::string> sliceName{"head", "body", "leg"};
    std::vector<std::string> sliceProductId{"character.trickortreat.Head", "character.trickortreat.Body",
                                            "character.trickortreat.Legs"};
    std::vector<std::string> sliceProductId1{"character.jackolantern.Head", "character.jackolantern.Body",
                                             "character.jackolantern.Legs"};
    float timeSpeed = 0.02f;
    int32_t change_speed = 8;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

    void BindRows();
    void RefreshTexts();
    void RefreshDayText();
    void BuildDisplaySlice();
    void FreeDisplaySlice();
    engine::Routine CountUp(int32_t from, int32_t to);
    void Pop();

    int32_t currentShowDay = 0;
    bool isInitialized = false;
    std::array<bool, 3> isBought{};
    float timeSinceRedFlash = 0.0f;
    bool turned = false;
    int32_t result = 0;
    float timeSinceEarnedPoints = 10.0f;
    std::unique_ptr<gameplay::CharacterSlice> characterSlice;
    engine::RoutineHandle countUp;
    std::vector<engine::Ref<MissionItem>> missionItems;
};
