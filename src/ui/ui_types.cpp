#include "ui/ui_types.h"

#include "engine/assets/resources.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "ui/main_buttons.h"
#include "ui/menu_effects.h"
#include "ui/mesh_button.h"
#include "ui/named_ui_element.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/pcf_font.h"
#include "ui/text/translations.h"
#include "ui/world_select_menu.h"
#include "ui/you_died_animator.h"

void RegisterUiTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<Translations>("Translations");
    r.Register<FontFile>("FontFile");
    r.Register<FontRenderer>("FontRenderer");
    r.Register<FontRendererExtended>("FontRendererExtended");
    r.Register<MainButtons>("MainButtons");
    r.Register<MeshButton>("MeshButton");
    r.Register<NamedUIElement>("NamedUIElement");
    r.Register<SizeCanvasToAspectRatio>("SizeCanvasToAspectRatio");
    r.Register<CanvasAnchor>("CanvasAnchor");
    r.Register<CanvasRect>("CanvasRect");
    r.Register<SetCanvasBounds>("SetCanvasBounds");
    r.Register<RectTransformValuesDependingOnAspectRatio>("RectTransformValuesDependingOnAspectRatio");
    r.Register<StretchableUIElement>("StretchableUIElement");
    r.Register<NumericCounter>("NumericCounter");
    engine::SetEnumNames<NumericCounter::CounterType>(
        {{"Custom", 0}, {"Score", 1}, {"Coins", 2}, {"CollectedScore", 3}, {"CollectedTime", 4}});
    r.Register<YouDiedAnimator>("YouDiedAnimator");
    r.Register<LanguageChangeButton>("LanguageChangeButton");
    r.Register<WorldSelectMenu>("WorldSelectMenu");
    r.Register<AnimationEvent>("AnimationEvent");
    r.Register<BreathCode>("BreathCode");
    r.Register<GetMainCamera>("GetMainCamera");
    r.Register<ProcessingIcon>("ProcessingIcon");
    r.Register<RandomStringOnEnable>("RandomStringOnEnable");
    r.Register<SocialAvatarIcon>("SocialAvatarIcon");

    engine::Resources::RegisterLoader(".bdf", &FontFile::Load);
    // The player's language choice lives in the save store, -1 meaning "follow the device".
    Translations::SetLanguageSetting([] { return Inventory::Instance().CurrentLanguage->Value(); },
                                     [](int language) { Inventory::Instance().CurrentLanguage->SetValue(language); });
}
