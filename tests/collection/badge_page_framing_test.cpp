// The badge page frames the figure below its words on every portrait screen, from a tall phone to a tablet, in
// every language: the badge's name, what it says and what is still to go never lie over the figure's head.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collection/badge_select_menu.h"
#include "collection/character_turn_table.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "gameplay/character_slice.h"
#include "gameplay/figure.h"
#include "presentation/camera/main_camera.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/pcf_font.h"
#include "ui/text/translations.h"

using testing_support::GameScene;

namespace {

struct Shape {
    int width, height;
};

/// How far down the screen a point of the world is drawn, in pixels from the top.
float ScreenY(const engine::Vec3& world) { return MainCamera::Instance()->WorldToScreenPoint(world).y; }

/// The top of everything drawn for the figure's head on the page.
float HeadTop(gameplay::Figure& figure) {
    engine::SceneObject* head = figure.head().gameObject();
    std::vector<engine::MeshRenderer*> renderers;
    if (head) head->GetComponentsInChildren(renderers);
    float top = 1e9f;
    for (const engine::MeshRenderer* r : renderers) {
        const engine::Bounds& b = r->WorldBounds();
        top = std::min(top, ScreenY({b.Center().x, b.max.y, b.Center().z}));
    }
    return top;
}

/// The lowest inked line of any text of the page that is not a button's label.
float LowestWords(const engine::SceneObject& canvas, std::string& outLowest) {
    std::vector<FontRenderer*> texts;
    canvas.GetComponentsInChildren(texts);
    float lowest = -1e9f;
    for (const FontRenderer* t : texts) {
        engine::Vec2 lo, hi;
        if (t->Owner().GetComponentInParent<MeshButton>() || !t->ShownInkRect(lo, hi)) continue;
        const float y = ScreenY(t->Owner().TransformPoint({0.5f * (lo.x + hi.x), lo.y, 0.0f}));
        if (y > lowest) {
            lowest = y;
            outLowest = t->Owner().Name();
        }
    }
    return lowest;
}

}  // namespace

TEST(BadgePageFraming, TheWordsStayAboveTheFiguresHeadOnEveryPortraitScreen) {
    GameScene scene;
    scene.UntilInGameplay();
    Game& game = *scene.game;
    game.SetIsInCharacterSelect(true);
    scene.Seconds(1.5f);
    game.SetIsInBadgeSelect(true);
    scene.Seconds(2.0f);
    BadgeSelectMenu& menu = *game.badgeSelectMenu;
    gameplay::Figure* figure = CharacterTurnTable::Instance()->SelectedFigure();
    ASSERT_NE(figure, nullptr);
    const engine::SceneObject* canvas = scene.engine.CurrentScene().Root().Find("Menus/Badges/BadgeCanvas");
    ASSERT_NE(canvas, nullptr);
    // A phone, a taller one and a tablet; the first badges have one line of words, two, and a count still to go.
    const Shape shapes[] = {{540, 960}, {456, 1064}, {720, 960}, {600, 800}};
    for (const Shape& shape : shapes) {
        engine::Graphics::SetScreenSize(shape.width, shape.height);
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0,
                                      static_cast<float>(shape.width), static_cast<float>(shape.height)});
        for (int32_t badge = 0; badge < 4; ++badge) {
            menu.ScrollToSelectionIndex(badge);
            scene.Seconds(1.5f);
            for (int language = 0; language < static_cast<int>(Translations::SupportedLanguage::Count); ++language) {
                Translations::SetCurrentLanguage(language);
                for (int i = 0; i < 600 && PCFFont::Instance().hasUnprocessedMeshes(); ++i) scene.Frames(1);
                scene.Frames(5);
                std::string lowest;
                const float words = LowestWords(*canvas, lowest);
                EXPECT_LT(words, HeadTop(*figure))
                    << shape.width << "x" << shape.height << ", badge " << badge << ", "
                    << Translations::LanguageName(language) << ": " << lowest << " lies over the head, down to "
                    << words << " of " << shape.height << " pixels";
            }
        }
        Translations::SetCurrentLanguage(0);
    }
}
