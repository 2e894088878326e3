// Every page of the menus, in every language, on the five screen shapes the game is judged on (the pause, the end
// of a run, the characters, the settings, languages and credits, an open and a locked world): each label is drawn
// inside its button, every other text on the screen, all big enough to read, and nothing lies on anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_launcher_machine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/score.h"
#include "presentation/camera/main_camera.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/pcf_font.h"
#include "ui/text/text_utf16.h"
#include "ui/text/translations.h"
#include "ui/tvos_input_module.h"
#include "ui/world_select_menu.h"

using testing_support::GameScene;

namespace {

constexpr float kMinPixelsPerFontPixel = 1.0f;  // Any smaller and the letters' pixels run together.
constexpr float kLabelInset = 0.2f;             // Canvas units a label keeps from its button's edge.
constexpr float kTouchTolerance = 0.05f;        // Canvas units two things may share at an edge.
constexpr float kIconGap = 0.4f;                // Canvas units between a label and its button's icon.

struct Shape {
    int width, height;
};
// Phones tall and taller, a tablet, and a phone turned on its side, 16:9 and the wider 19.5:9.
constexpr Shape kShapes[] = {{540, 960}, {456, 1064}, {720, 960}, {960, 540}, {1040, 480}};

struct Rect {
    engine::Vec2 lo{0.0f}, hi{0.0f};
    bool Contains(const Rect& r, float inset) const {
        return r.lo.x >= lo.x + inset && r.lo.y >= lo.y + inset && r.hi.x <= hi.x - inset && r.hi.y <= hi.y - inset;
    }
    bool Overlaps(const Rect& r) const {
        return r.lo.x < hi.x - kTouchTolerance && lo.x < r.hi.x - kTouchTolerance && r.lo.y < hi.y - kTouchTolerance &&
               lo.y < r.hi.y - kTouchTolerance;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.lo.x << ", " << r.lo.y << ")-(" << r.hi.x << ", " << r.hi.y << ")";
}

/// A rectangle of `object`'s local plane, in the canvas's units.
Rect InCanvas(const engine::SceneObject& canvas, const engine::SceneObject& object, engine::Vec2 lo, engine::Vec2 hi) {
    Rect r;
    bool first = true;
    for (float x : {lo.x, hi.x}) {
        for (float y : {lo.y, hi.y}) {
            engine::Vec3 p = canvas.InverseTransformPoint(object.TransformPoint({x, y, 0.0f}));
            engine::Vec2 q(p.x, p.y);
            r.lo = first ? q : glm::min(r.lo, q);
            r.hi = first ? q : glm::max(r.hi, q);
            first = false;
        }
    }
    return r;
}

std::string PathOf(const engine::SceneObject& o) {
    return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name();
}

/// The icon a button draws on its face, in the canvas's units; false when it draws none.
bool IconRect(const engine::SceneObject& canvas, const MeshButton& b, Rect& rect) {
    const MeshAsset* icon = b.androidIcon ? b.androidIcon : b.icon;
    if (!icon || b.dontDraw || (!b.interactable() && b.innerTransform)) return false;
    const engine::Vec4 r = b.Rect();
    const float u = (r.w - 2.0f * b.collisionBorder) / 2.5f;
    const float d = b.iconDistanceFromEdge;
    const float e = d == 0.0f ? 0.0f : std::copysign(1.0f, d) * r.z * 0.5f - u * d;
    const engine::Bounds& bounds = icon->GetBounds();
    const engine::Vec2 centre{r.x + r.z * 0.5f + e, r.y + r.w * 0.5f};
    const float k = u * b.iconScale;
    rect = InCanvas(canvas, b.Owner(), centre + k * engine::Vec2(bounds.min), centre + k * engine::Vec2(bounds.max));
    return true;
}

bool Apart(const Rect& a, const Rect& b, float gap) {
    return a.hi.x + gap <= b.lo.x || b.hi.x + gap <= a.lo.x || a.hi.y + gap <= b.lo.y || b.hi.y + gap <= a.lo.y;
}

int LinesOf(const FontRenderer& text) {
    std::vector<float> rows;
    for (const FontRenderer::GlyphToRender& g : text.ShownGlyphs())
        if (std::find(rows.begin(), rows.end(), g.position.y) == rows.end()) rows.push_back(g.position.y);
    return static_cast<int>(rows.size());
}

/// The button whose label the text is, if it is one.
const MeshButton* LabelledButton(const FontRenderer& text) {
    const MeshButton* button = text.Owner().GetComponentInParent<MeshButton>();
    if (!button) return nullptr;
    for (const engine::Ref<FontRenderer>& label : button->fontRenderers)
        if (label.Get() == &text) return button;
    return nullptr;
}

/// One open page, looked at as it stands.
struct Page {
    const SizeCanvasToAspectRatio* canvas = nullptr;
    std::vector<std::pair<const MeshButton*, Rect>> buttons;
    std::vector<std::pair<const FontRenderer*, Rect>> texts;
    std::vector<std::pair<std::string, Rect>> numbers;  ///< Rolling counters, with their coins.
};

Page LookAt(const engine::SceneObject& root) {
    Page page;
    page.canvas = root.GetComponent<SizeCanvasToAspectRatio>();
    std::vector<MeshButton*> buttons;
    root.GetComponentsInChildren(buttons);
    engine::Vec2 screen = page.canvas ? page.canvas->Size() : engine::Vec2(0.0f);
    for (const MeshButton* b : buttons) {
        if (b->dontDraw) continue;  // Only a target for the remote's focus: nothing on the screen.
        engine::Vec2 half = 0.5f * b->size;
        Rect r = InCanvas(root, b->Owner(), -half, half);
        // A tap area behind a whole screen is no button on it.
        if (r.hi.x - r.lo.x < screen.x) page.buttons.emplace_back(b, r);
    }
    std::vector<FontRenderer*> texts;
    root.GetComponentsInChildren(texts);
    for (const FontRenderer* t : texts) {
        engine::Vec2 lo, hi;
        if (t->ShownInkRect(lo, hi)) page.texts.emplace_back(t, InCanvas(root, t->Owner(), lo, hi));
    }
    return page;
}

/// What a rolling counter draws, its digits and its icon, in the canvas's units; false when it draws nothing.
bool CounterRect(const engine::SceneObject& canvas, const NumericCounter& counter, Rect& rect) {
    const engine::Mesh* digit = NumericCounter::GetDigitMesh(0);
    const engine::SceneObject& o = counter.Owner();
    if (!digit || counter.fontSize <= 0.0f || !o.ActiveInHierarchy()) return false;
    if (!counter.drawZero && counter.currentValue <= 0.0f) return false;
    float width = counter.LastDrawnWidth();
    float half = 0.5f * digit->GetBounds().Size().y * counter.fontSize / static_cast<float>(PCFFont::Instance().size());
    float left = -counter.alignment * width;
    rect = InCanvas(canvas, o, {left, -half}, {left + width, half});
    if (const engine::SceneObject* icon = o.Find("Icon")) {
        if (const auto* r = icon->GetComponent<engine::MeshRenderer>()) {
            const engine::Bounds& b = r->WorldBounds();
            for (const engine::Vec3& corner : {b.min, b.max}) {
                engine::Vec3 p = canvas.InverseTransformPoint(corner);
                rect.lo = glm::min(rect.lo, engine::Vec2(p.x, p.y));
                rect.hi = glm::max(rect.hi, engine::Vec2(p.x, p.y));
            }
        }
    }
    return true;
}

/// Leaves out what has slid off the screen to make way, as the small buttons do for an offer.
void DropSlidAway(Page& page) {
    engine::Vec2 half = 0.5f * page.canvas->Size();
    auto away = [&](const Rect& r) {
        return r.hi.x < -half.x || r.lo.x > half.x || r.hi.y < -half.y || r.lo.y > half.y;
    };
    std::erase_if(page.buttons, [&](const auto& b) { return away(b.second); });
    std::erase_if(page.texts, [&](const auto& t) { return away(t.second); });
}

/// The texts and counters of a display that stands in front of the page, such as the score in the end-of-run menu.
void AddInFront(Page& page, const engine::SceneObject& canvas, const engine::SceneObject& display) {
    std::vector<FontRenderer*> texts;
    display.GetComponentsInChildren(texts);
    for (const FontRenderer* t : texts) {
        engine::Vec2 lo, hi;
        if (t->ShownInkRect(lo, hi)) page.texts.emplace_back(t, InCanvas(canvas, t->Owner(), lo, hi));
    }
    std::vector<NumericCounter*> counters;
    display.GetComponentsInChildren(counters);
    for (const NumericCounter* c : counters) {
        Rect r;
        if (CounterRect(canvas, *c, r)) page.numbers.emplace_back(PathOf(c->Owner()), r);
    }
}

/// Every text is in its button, or on the screen and clear of every other text and button; the buttons keep apart;
/// each font pixel takes at least a screen pixel.
void ExpectTidy(const Page& page, const Shape& shape, const std::string& where) {
    ASSERT_NE(page.canvas, nullptr) << where;
    EXPECT_FALSE(page.buttons.empty() && page.texts.empty()) << where << ": the page is not there to look at";
    engine::Vec2 size = page.canvas->Size();
    Rect screen{-0.5f * size, 0.5f * size};
    float pixelsPerUnit = static_cast<float>(shape.width) / size.x;
    for (const auto& [b, r] : page.buttons)
        EXPECT_TRUE(screen.Contains(r, 0.0f))
            << where << ": " << PathOf(b->Owner()) << " " << r << " is cut by the edge of " << screen;
    for (size_t i = 0; i < page.buttons.size(); ++i)
        for (size_t j = i + 1; j < page.buttons.size(); ++j)
            EXPECT_FALSE(page.buttons[i].second.Overlaps(page.buttons[j].second))
                << where << ": " << PathOf(page.buttons[i].first->Owner()) << " lies on "
                << PathOf(page.buttons[j].first->Owner());
    for (size_t i = 0; i < page.texts.size(); ++i) {
        const auto& [text, rect] = page.texts[i];
        std::string name = where + ": " + PathOf(text->Owner()) + " \"" + text->translationKey.Key() + "\"";
        const MeshButton* button = LabelledButton(*text);
        if (button) {
            for (const auto& [b, r] : page.buttons)
                if (b == button) {
                    EXPECT_TRUE(r.Contains(rect, kLabelInset)) << name << " " << rect << " out of " << r;
                }
            // A label beside an icon leaves it room, and a label is one line: two would fill the button.
            Rect icon;
            if (IconRect(page.canvas->Owner(), *button, icon)) {
                EXPECT_TRUE(Apart(rect, icon, kIconGap)) << name << " " << rect << " crowds its icon " << icon;
            }
            EXPECT_EQ(LinesOf(*text), 1) << name << " wraps";
        } else {
            EXPECT_TRUE(screen.Contains(rect, 0.0f)) << name << " " << rect << " off the screen " << screen;
            for (const auto& [b, r] : page.buttons)
                EXPECT_FALSE(rect.Overlaps(r)) << name << " lies on " << PathOf(b->Owner());
            for (size_t j = i + 1; j < page.texts.size(); ++j)
                if (!LabelledButton(*page.texts[j].first)) {
                    EXPECT_FALSE(rect.Overlaps(page.texts[j].second))
                        << name << " lies on " << PathOf(page.texts[j].first->Owner());
                }
        }
        engine::Vec3 fontPixel = engine::Vec3(text->ShownBlockToLocal() * engine::Vec4(1.0f, 0.0f, 0.0f, 0.0f));
        const engine::SceneObject& c = page.canvas->Owner();
        float units = glm::length(c.InverseTransformPoint(text->Owner().TransformPoint(fontPixel)) -
                                  c.InverseTransformPoint(text->Owner().TransformPoint(engine::Vec3(0.0f))));
        // Full-width glyphs are drawn smaller than the rest; the smallest glyph decides.
        float smallest = 1.0f;
        for (const FontRenderer::GlyphToRender& g : text->ShownGlyphs()) smallest = std::min(smallest, g.scale);
        float pixels = units * pixelsPerUnit * smallest;
        EXPECT_GE(pixels, kMinPixelsPerFontPixel) << name << " is too small to read";
    }
    for (size_t i = 0; i < page.numbers.size(); ++i) {
        const auto& [name, rect] = page.numbers[i];
        EXPECT_TRUE(screen.Contains(rect, 0.0f))
            << where << ": " << name << " " << rect << " off the screen " << screen;
        for (const auto& [b, r] : page.buttons)
            EXPECT_FALSE(rect.Overlaps(r)) << where << ": " << name << " lies on " << PathOf(b->Owner());
        for (const auto& [t, r] : page.texts)
            EXPECT_FALSE(rect.Overlaps(r)) << where << ": " << name << " lies on " << PathOf(t->Owner());
        for (size_t j = i + 1; j < page.numbers.size(); ++j)
            EXPECT_FALSE(rect.Overlaps(page.numbers[j].second))
                << where << ": " << name << " lies on " << page.numbers[j].first;
    }
}

struct Menus {
    /// `remote`: in the remote-control mode, where the pages are drawn larger and a focus frame marks one button.
    explicit Menus(bool remote = false)
        : scene(10, 30, [remote](testing_support::TestWorlds& worlds) {
              ShippedTexts(worlds);
              Game::isTV = remote;
          }) {
        // Past the first stretch, so that a fall ends the run rather than starting the lesson again.
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        scene.UntilInGameplay();
    }

    // The carousel shows the shipped worlds' own words; Lava is locked, to show its requirement.
    static void ShippedTexts(testing_support::TestWorlds& worlds) {
        for (World* w : worlds.inOrder) {
            const World* shipped = engine::Resources::Load<World>("Environments/" + w->Name() + "/" + w->Name());
            if (!shipped) continue;
            w->title = shipped->title;
            w->info = shipped->info;
            w->unlockRequirement = shipped->unlockRequirement;
            w->unlockRequirementInsertNumber = shipped->unlockRequirementInsertNumber;
            w->minimapMesh = shipped->minimapMesh;
        }
        worlds[WorldType::Lava].SetLockedForPreview(true);
    }

    void Resize(const Shape& shape) {
        engine::Graphics::SetScreenSize(shape.width, shape.height);
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0,
                                      static_cast<float>(shape.width), static_cast<float>(shape.height)});
        scene.Seconds(0.2f);
    }

    /// Frames until every text has its meshes and has swapped in its new layout.
    void Settle() {
        scene.Seconds(0.5f);
        std::vector<FontRenderer*> texts;
        scene.engine.CurrentScene().FindComponents(texts);
        for (int i = 0; i < 600; ++i) {
            bool pending = PCFFont::Instance().hasUnprocessedMeshes();
            for (const FontRenderer* t : texts) pending = pending || t->HasPendingLayout();
            if (!pending) return;
            scene.Frames(1);
        }
        ADD_FAILURE() << "texts never settled";
    }

    const engine::SceneObject& Object(const char* path) {
        const engine::SceneObject* o = scene.engine.CurrentScene().Root().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // Before the scene, so that the mode is left only once the scene has closed.
    struct LeaveTheMode {
        ~LeaveTheMode() { Game::isTV = false; }
    } leaveTheMode;
    GameScene scene;
};

struct PageToOpen {
    const char* name;
    std::vector<const char*> canvases;
    std::function<void(Menus&)> open;
    const char* inFront = nullptr;  ///< A display standing in front of the first canvas.
};

/// Adds the buttons and texts of another canvas on the screen at the same time, in the first canvas's units.
void AddCanvas(Page& page, const engine::SceneObject& first, const engine::SceneObject& other) {
    std::vector<MeshButton*> buttons;
    other.GetComponentsInChildren(buttons);
    for (const MeshButton* b : buttons)
        if (!b->dontDraw && b->Owner().ActiveInHierarchy())
            page.buttons.emplace_back(b, InCanvas(first, b->Owner(), -0.5f * b->size, 0.5f * b->size));
    AddInFront(page, first, other);
}

/// Opens the page and lays it out in every language. The canvases it draws on are on the screen together, so they
/// are looked at as one: the credits' back button must keep clear of the names on the canvas beside it.
void CheckPage(Menus& m, const Shape& shape, const PageToOpen& page) {
    const int languages = static_cast<int>(Translations::SupportedLanguage::Count);
    page.open(m);
    m.scene.Seconds(1.5f);
    for (int language = 0; language < languages; ++language) {
        Translations::SetCurrentLanguage(language);
        m.Settle();
        std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " + page.name +
                            " in " + std::string(Translations::LanguageName(language));
        const engine::SceneObject& first = m.Object(page.canvases.front());
        Page seen = LookAt(first);
        if (page.inFront) AddInFront(seen, first, m.Object(page.inFront));
        for (size_t i = 1; i < page.canvases.size(); ++i) AddCanvas(seen, first, m.Object(page.canvases[i]));
        ExpectTidy(seen, shape, where);
    }
}

/// A run that beat the best with a long score ends in a fall.
void FallAfterANewBest(Menus& m) {
    Game& game = *m.scene.game;
    ASSERT_NE(gameplay::BiPed::Instance(), nullptr);
    game.SetInputHeld(true);
    m.scene.Frames(20);
    game.SetInputHeld(false);
    m.scene.Seconds(1.0f);
    ASSERT_TRUE(game.HasPlayerStartedStepping());
    gameplay::Score::Instance()->SetScore(12345);
    gameplay::Score::Instance()->MarkAsNewBest();
    gameplay::Score::Instance()->ResetScoreCounter();  // Shown at once, not rolled up to over minutes.
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
    for (int i = 0; i < 900 && !game.HasEndedGame(); ++i) m.scene.Frames(1);
    ASSERT_TRUE(game.HasEndedGame());
    m.scene.Seconds(2.0f);
}

/// The end of the run and every page it leads to, each opened from the one before.
std::vector<PageToOpen> PagesAfterAFall(Game& game) {
    return {
        {"the end of the run", {"Menus/MainButtons/MenuView/Canvas"}, [](Menus&) {}, "ScoreDisplay"},
        {"characters", {"Menus/TurnTable/Canvas"}, [&](Menus&) { game.SetIsInCharacterSelect(true); }},
        // The next character is still to be won: its name, and that it is not the player's yet.
        {"a locked character",
         {"Menus/TurnTable/Canvas"},
         [](Menus& m) {
             m.scene.engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, engine::Key::Right});
             m.scene.Frames(1);
             m.scene.engine.GetInput().Feed({engine::InputEvent::Kind::KeyUp, engine::Key::Right});
         }},
        {"settings",
         {"Settings/Main/Canvas"},
         [&](Menus& m) {
             game.SetIsInCharacterSelect(false);
             m.scene.Seconds(1.0f);
             game.SetIsInSettings(true);
         }},
        {"languages", {"Settings/Language/Canvas"}, [&](Menus&) { game.SetIsSelectingLanguage(true); }},
        {"credits",
         {"Settings/CreditsNames/Canvas", "Settings/CreditsBack/Canvas"},
         [&](Menus&) {
             game.SetIsSelectingLanguage(false);
             game.SetIsViewingCredits(true);
         }},
        {"a world",
         {"Menus/WorldSelectMenu/WorldSelectCanvas"},
         [&](Menus& m) {
             game.SetIsViewingCredits(false);
             game.SetIsInSettings(false);
             m.scene.Seconds(1.0f);
             game.SetIsInWorldSelect(true);
             m.scene.Seconds(1.0f);
             WorldSelectMenu& menu = *game.worldSelectMenu;
             menu.ScrollInDirection(-menu.currentSelectedWorld);
         }},
        {"a locked world",
         {"Menus/WorldSelectMenu/WorldSelectCanvas"},
         [&](Menus&) { game.worldSelectMenu->ScrollInDirection(1); }},
    };
}

}  // namespace

TEST(MenuTextFit, EveryPageInEveryLanguageFitsEveryShape) {
    Menus m;
    Game& game = *m.scene.game;
    // During a run: the pause page.
    const PageToOpen paused{"pause", {"MainCamera/HUD"}, [&](Menus&) { game.SetIsPaused(true); }, "ScoreDisplay"};
    for (const Shape& shape : kShapes) {
        m.Resize(shape);
        CheckPage(m, shape, paused);
        game.SetIsPaused(false);
        m.scene.Seconds(1.0f);
    }
    FallAfterANewBest(m);
    if (HasFatalFailure()) return;
    const std::vector<PageToOpen> pages = PagesAfterAFall(game);
    for (const Shape& shape : kShapes) {
        m.Resize(shape);
        for (const PageToOpen& page : pages) CheckPage(m, shape, page);
        game.SetIsInWorldSelect(false);
        m.scene.Seconds(1.0f);
    }
}

/// Every button of the page, at its four corners, lies within the screen as the main camera sees it: a page can fit
/// its canvas and still be cut by a camera whose view is narrower than the canvas.
void ExpectInTheMainCamerasView(Menus& m, const Shape& shape, const char* canvas, const std::string& where) {
    const engine::Camera* camera = MainCamera::Instance();
    ASSERT_NE(camera, nullptr);
    for (const auto& [b, r] : LookAt(m.Object(canvas)).buttons) {
        if (!b->Owner().ActiveInHierarchy()) continue;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f}) {
                engine::Vec3 p =
                    camera->WorldToScreenPoint(b->Owner().TransformPoint({x * b->size.x, y * b->size.y, 0.0f}));
                EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.x <= shape.width && p.y >= 0.0f && p.y <= shape.height)
                    << where << ": " << PathOf(b->Owner()) << " has a corner at (" << p.x << ", " << p.y << ")";
            }
    }
}

// The remote-control mode draws the pages larger, for a screen seen from across a room, and rings the focused
// button with a frame: the title, the pause, every page after a fall and the badge shop still fit every shape.
TEST(MenuTextFit, TheRemoteControlModeFitsEveryPageOnEveryShape) {
    Menus m(true);
    Game& game = *m.scene.game;
    ASSERT_NE(TVOSInputModule::current, nullptr);
    const PageToOpen title{"title", {"MainCamera/HUD"}, [](Menus&) {}};
    const PageToOpen paused{"pause", {"MainCamera/HUD"}, [&](Menus&) { game.SetIsPaused(true); }, "ScoreDisplay"};
    for (const Shape& shape : kShapes) {
        m.Resize(shape);
        CheckPage(m, shape, title);
        ExpectInTheMainCamerasView(m, shape, "MainCamera/HUD",
                                   std::to_string(shape.width) + "x" + std::to_string(shape.height) + " title");
        CheckPage(m, shape, paused);
        game.SetIsPaused(false);
        m.scene.Seconds(1.0f);
    }
    FallAfterANewBest(m);
    if (HasFatalFailure()) return;
    std::vector<PageToOpen> pages = PagesAfterAFall(game);
    pages.push_back({"badges", {"Menus/Badges/BadgeCanvas"}, [&](Menus& menus) {
                         game.SetIsInWorldSelect(false);
                         menus.scene.Seconds(1.0f);
                         game.SetIsInCharacterSelect(true);
                         menus.scene.Seconds(1.5f);
                         game.SetIsInBadgeSelect(true);
                     }});
    for (const Shape& shape : kShapes) {
        m.Resize(shape);
        for (const PageToOpen& page : pages) CheckPage(m, shape, page);
        game.SetIsInBadgeSelect(false);
        m.scene.Seconds(1.0f);
        game.SetIsInCharacterSelect(false);
        m.scene.Seconds(1.0f);
    }
}

namespace {

/// The revive offer comes up over the end of a run that beat the best: its words and buttons stay clear of the
/// score, its best and the ribbon under them, in every language and on every shape.
void ExpectTheReviveOfferToLeaveTheScoreClear(bool remote) {
    for (const Shape& shape : kShapes) {
        Menus m(remote);
        Game& game = *m.scene.game;
        m.Resize(shape);
        game.SetInputHeld(true);
        m.scene.Frames(20);
        game.SetInputHeld(false);
        m.scene.Seconds(1.0f);
        gameplay::Score& score = *gameplay::Score::Instance();
        score.SetScore(12345);
        score.MarkAsNewBest();
        score.ResetScoreCounter();
        gameplay::BiPed& legs = *gameplay::BiPed::Instance();
        ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
        // Whether a revive is offered depends on the saved bests; this one is.
        MainButtons& menu = *MainButtons::Instance();
        m.scene.Frames(1);
        menu.SetShouldShowReviveMenu(true);
        m.scene.Seconds(3.0f);
        ASSERT_TRUE(m.Object("Menus/MainButtons/MenuView/Canvas").ActiveInHierarchy());
        const std::string size =
            std::to_string(shape.width) + "x" + std::to_string(shape.height) + (remote ? " remote" : "");
        for (int language = 0; language < static_cast<int>(Translations::SupportedLanguage::Count); ++language) {
            Translations::SetCurrentLanguage(language);
            menu.SetShouldShowReviveMenu(true);  // The count-down would run out before the last language.
            for (int i = 0; i < 600 && PCFFont::Instance().hasUnprocessedMeshes(); ++i) m.scene.Frames(1);
            m.scene.Frames(10);
            const engine::SceneObject& canvas = m.Object("Menus/MainButtons/MenuView/Canvas");
            Page seen = LookAt(canvas);
            ASSERT_NE(seen.canvas, nullptr);
            DropSlidAway(seen);
            AddInFront(seen, canvas, m.Object("ScoreDisplay"));
            ExpectTidy(seen, shape, size + " revive offer in " + std::string(Translations::LanguageName(language)));
        }
        Translations::SetCurrentLanguage(0);
    }
}

}  // namespace

TEST(MenuTextFit, TheReviveOfferLeavesTheScoreAndItsRibbonClear) { ExpectTheReviveOfferToLeaveTheScoreClear(false); }

TEST(MenuTextFit, TheReviveOfferLeavesTheScoreClearInTheRemoteControlMode) {
    ExpectTheReviveOfferToLeaveTheScoreClear(true);
}

namespace {

/// The prize machine's three canvases as one page: the offer with its title, Back, and the prize with Continue all
/// stand in front of the camera together, so each is checked against the others too.
Page LookAtThePrizeMachine(Menus& m) {
    const engine::SceneObject& front = m.Object("Menus/PrizeMachine/LauncherMachine/LauncherFrontCanvas");
    Page page = LookAt(front);
    for (const char* path : {"Menus/PrizeMachine/LauncherMachine/LauncherBackCanvas",
                             "Menus/PrizeMachine/LauncherMachine/LauncherDoneCanvas"}) {
        const engine::SceneObject& canvas = m.Object(path);
        if (!canvas.ActiveInHierarchy()) continue;
        std::vector<MeshButton*> buttons;
        canvas.GetComponentsInChildren(buttons);
        for (const MeshButton* b : buttons)
            if (b->Owner().ActiveInHierarchy())
                page.buttons.emplace_back(b, InCanvas(front, b->Owner(), -0.5f * b->size, 0.5f * b->size));
        AddInFront(page, front, canvas);
    }
    return page;
}

/// What a text shows before numbers are put in: its translation, or its literal text.
std::string Source(const FontRenderer& text) {
    TranslationReference key = text.translationKey;
    return key.HasKey() ? key.Translation() : text.text;
}

/// Every letter of every text on the page is one the font has.
void ExpectGlyphs(const Page& page, const std::string& where) {
    const PCFFont& font = PCFFont::Instance();
    for (const auto& [text, rect] : page.texts)
        for (char16_t c : ToUtf16(Source(*text)))
            if (!FontRenderer::IsWhitespace(c)) {
                EXPECT_GT(font.GetDWidthForGlyph(c), 0)
                    << where << ": " << PathOf(text->Owner()) << " has no glyph for U+" << std::hex
                    << static_cast<int>(c) << std::dec;
            }
}

/// The prize machine's offer, with and without the coins for it, and its prize, a new piece and a repeat's coins.
void ExpectThePrizeMachineToFit(bool remote) {
    using testing::Test;
    for (const Shape& shape : kShapes) {
        Menus m(remote);
        Game& game = *m.scene.game;
        m.Resize(shape);
        m.scene.Seconds(1.5f);  // Ready to walk.
        FallAfterANewBest(m);
        if (Test::HasFatalFailure()) return;
        game.SetIsInCharacterSelect(true);
        m.scene.Seconds(1.5f);
        Inventory::Instance().Coins->SetValue(0);
        game.SetIsInLauncherSelect(true);
        m.scene.Seconds(2.5f);
        CharacterLauncherMachine& machine = *game.launcherMachine;
        auto untilResult = [&] {
            for (int i = 0; i < 60 * 30 && (machine.hasStartedLaunch() || !machine.canContinue()); ++i)
                m.scene.Frames(1);
            ASSERT_TRUE(machine.canContinue());
            m.scene.Seconds(1.0f);
        };
        const std::string size =
            std::to_string(shape.width) + "x" + std::to_string(shape.height) + (remote ? " remote" : "");
        auto check = [&](const char* moment) {
            for (int language = 0; language < static_cast<int>(Translations::SupportedLanguage::Count); ++language) {
                Translations::SetCurrentLanguage(language);
                m.Settle();
                std::string where =
                    size + " prize machine, " + moment + ", in " + std::string(Translations::LanguageName(language));
                Page seen = LookAtThePrizeMachine(m);
                ExpectTidy(seen, shape, where);
                ExpectGlyphs(seen, where);
            }
            Translations::SetCurrentLanguage(0);
            m.Settle();
        };
        check("too few coins");
        Inventory::Instance().Coins->SetValue(100000);
        m.scene.Seconds(0.5f);
        check("the offer");
        machine.PurchaseLaunch();
        untilResult();
        if (Test::HasFatalFailure()) return;
        ASSERT_TRUE(machine.gotNewPiece);
        check("a new piece");
        for (int32_t t = 0; t < machine.NumTiles(); ++t)
            if (const collection::CharacterSliceProperties* slice = machine.GetPropsForTile(t)) slice->Unlock();
        machine.PurchaseLaunch();
        untilResult();
        if (Test::HasFatalFailure()) return;
        ASSERT_FALSE(machine.gotNewPiece);
        check("a repeat's coins");
    }
}

}  // namespace

TEST(MenuTextFit, ThePrizeMachineFitsInEveryLanguageOnEveryShape) { ExpectThePrizeMachineToFit(false); }

TEST(MenuTextFit, ThePrizeMachineFitsInTheRemoteControlMode) { ExpectThePrizeMachineToFit(true); }
