#include "ui/ui_types.h"

#include "engine/scene/type.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/challenger_biped.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "presentation/capture_frame.h"
#include "presentation/lighting_settings.h"
#include "ui/developer_panel.h"
#include "ui/main_buttons.h"
#include "ui/menu_effects.h"
#include "ui/mesh_button.h"
#include "ui/named_ui_element.h"
#include "ui/radial_image.h"
#include "ui/record_gameplay.h"
#include "ui/run_score.h"
#include "ui/screen_fit.h"
#include "ui/text/numeric_counter.h"
#include "ui/world_select_menu.h"
#include "ui/you_died_animator.h"

namespace {

// The libraries below the menus ask of them through these, given once at start-up.

// What the counters read of the run and the world table.
class RunReadings final : public NumericCounter::Readings {
public:
    int32_t Score() const override { return run_score::ShownScore(); }
    int32_t CollectedScore() const override { return run_score::CollectedScore(); }
    bool ScoreInTenths() const override {
        World* world = World::Instance();
        return world &&
               (world->scoreType == World::ScoreType::TIMED || world->isActivityWorldType(WorldType::AllWorlds));
    }
    TableColours tableColours() const override {
        const GlobalReferences& refs = *GlobalReferences::Instance();
        return {refs.coinCounterTextInsideColor, refs.coinCounterTextOutsideColor, refs.defaultTextOutline};
    }
};

// The world carousel has a view of its own, which interface placed in front of it follows.
bool ScreenView(PositionInFrontOfCamera::CameraType type, engine::Vec3& outPosition, engine::Vec3& outLookAt) {
    Game* game = Game::Instance();
    if (type != PositionInFrontOfCamera::CameraType::WorldSelect || !game || !game->worldSelectMenu) return false;
    outPosition = game->worldSelectMenu->desiredCameraPosition();
    outLookAt = game->worldSelectMenu->desiredCameraLookat();
    return true;
}

// The town dims behind an offer of the end-of-run menu, and the carousel lights it as the world it shows.
bool MenusDimTheWorld() {
    Game* game = Game::Instance();
    return game && game->mainButtons && game->mainButtons->shouldDarkenWorld();
}
bool WorldPreviewLook(LightingState& out) {
    Game* game = Game::Instance();
    return game && game->worldSelectMenu && game->worldSelectMenu->lightingState(out);
}

// A challenge opponent's score tag shrinks behind the pause menu and shows in the end-of-run menu only with it.
float UnpauseVisibility() {
    Game* game = Game::Instance();
    const MainButtons::ButtonState* unpause = game && game->mainButtons ? game->mainButtons->UnpauseState() : nullptr;
    return unpause ? unpause->visibility : 0.0f;
}
bool MenuCanvasActive() {
    Game* game = Game::Instance();
    engine::SceneObject* canvas = game && game->mainButtons ? game->mainButtons->mainMenuCanvas.Get() : nullptr;
    return canvas && canvas->ActiveSelf();
}

}  // namespace

void RegisterUiTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<DeveloperPanel>("DeveloperPanel");
    r.Register<MainButtons>("MainButtons");
    r.Register<RecordGameplay>("RecordGameplay");
    r.Register<RadialImage>("RadialImage");
    r.Register<MeshButton>("MeshButton");
    r.Register<NamedUIElement>("NamedUIElement");
    r.Register<SizeCanvasToAspectRatio>("SizeCanvasToAspectRatio");
    r.Register<CanvasAnchor>("CanvasAnchor");
    r.Register<CanvasRect>("CanvasRect");
    r.Register<SetCanvasBounds>("SetCanvasBounds");
    r.Register<RectTransformValuesDependingOnAspectRatio>("RectTransformValuesDependingOnAspectRatio");
    r.Register<StretchableUIElement>("StretchableUIElement");
    r.Register<YouDiedAnimator>("YouDiedAnimator");
    r.Register<LanguageChangeButton>("LanguageChangeButton");
    r.Register<WorldSelectMenu>("WorldSelectMenu");
    r.Register<AnimationEvent>("AnimationEvent");
    r.Register<BreathCode>("BreathCode");
    r.Register<GetMainCamera>("GetMainCamera");
    r.Register<ProcessingIcon>("ProcessingIcon");
    r.Register<RandomStringOnEnable>("RandomStringOnEnable");
    r.Register<SocialAvatarIcon>("SocialAvatarIcon");

    static const RunReadings runReadings;
    NumericCounter::SetReadings(&runReadings);
    PositionInFrontOfCamera::screenView = ScreenView;
    LightingSettings::menusDimTheWorld = MenusDimTheWorld;
    LightingSettings::worldPreviewLook = WorldPreviewLook;
    gameplay::ChallengerBiped::unpauseVisibility = UnpauseVisibility;
    gameplay::ChallengerBiped::menuCanvasActive = MenuCanvasActive;
    // Store pictures show the game, not the developer's tab over it.
    CaptureFrame::showDeveloperTools = [](bool shown) {
        if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Owner().SetActive(shown);
    };
}
