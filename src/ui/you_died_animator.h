#pragma once

#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/component.h"

class FontRenderer;
class MeshButton;

/// The banner that pops up when a run ends: the new-best text when the record fell, the finish text at a race's
/// goal, the cause itself for a death that has its own words (a skipped slab, the chaser's catch), and otherwise a
/// death phrase that is never the one shown last time.
class YouDiedAnimator final : public engine::Component {
public:
    static void Describe(engine::Type<YouDiedAnimator>& type);

    /// The key to show for this death; empty when no phrase is left to choose. `causeKey`, when not empty, is the
    /// caption of a death that names its cause and stands in for the random phrase.
    static std::string ChooseKey(bool newBest, bool reachedGoal, int forceDeathText, std::string_view causeKey = {},
                                 bool beatenToTheLine = false);

    float holdTime = 2.0f;  ///< Seconds from the banner's in-animation start to its out-animation start.
    /// Where the banner stands in the view of a wide and of a tall screen, as its placer's offset: clear of the
    /// figure, whose fall the camera has just closed in on.
    engine::Vec3 landscapeOffsetFromCamera{0.0f, 0.0f, 3.0f};
    engine::Vec3 portraitOffsetFromCamera{0.0f, 0.0f, 3.0f};
    // A race's finish is a win, not a fall: its word is gold, bigger, and stands above the figure like a headline.
    engine::Color finishColor{1.0f, 0.82f, 0.25f, 1.0f};
    engine::Color finishOutlineColor{0.42f, 0.24f, 0.0f, 1.0f};
    float finishScale = 1.3f;
    engine::Vec3 finishLandscapeOffsetFromCamera{0.0f, 0.4f, 3.0f};
    engine::Vec3 finishPortraitOffsetFromCamera{0.0f, 0.3f, 3.0f};
    /// Whether the banner now shows a finish.
    bool showsFinish() const { return finish; }
    static inline std::string lastChosenKey;

private:
    void OnEnable() override;
    void OnFrame() override;
    void KeepClearOfTheFigure();
    void DressFor(FontRenderer& text, bool reachedGoal);

    bool finish = false;
    bool authoredLookKept = false;
    engine::Color authoredColor{1.0f, 1.0f, 1.0f, 1.0f}, authoredOutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// One entry of the language page: it names its language in that language and switches the game to it.
class LanguageChangeButton final : public engine::Component {
public:
    static void Describe(engine::Type<LanguageChangeButton>& type);

    void ChangeToThisLanguage();

    /// Dresses the title logo for the language just chosen. The logo is the edition controller's, above the menus,
    /// which gives this at start-up.
    static inline void (*titleLogoFollowsLanguage)() = nullptr;
    /// Told the locale of the language chosen, for the services that speak to the player in it.
    static inline void (*localeFollowsLanguage)(const std::string& localeID) = nullptr;

    int language = -1;  ///< Found from the object's name; -1 follows the device.

private:
    void OnStart() override;
    /// The entry of the language in use is drawn inverted, so the page shows which one that is.
    void OnFrame() override;

    engine::Ref<MeshButton> button;
};
