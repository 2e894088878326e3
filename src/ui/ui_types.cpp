#include "ui/ui_types.h"

#include "engine/scene/type.h"
#include "ui/main_buttons.h"
#include "ui/menu_effects.h"
#include "ui/mesh_button.h"
#include "ui/named_ui_element.h"
#include "ui/screen_fit.h"
#include "ui/world_select_menu.h"
#include "ui/you_died_animator.h"

void RegisterUiTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<MainButtons>("MainButtons");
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
    r.Register<UICamera>("UICamera");
    r.Register<AnimationEvent>("AnimationEvent");
    r.Register<BreathCode>("BreathCode");
    r.Register<GetMainCamera>("GetMainCamera");
    r.Register<ProcessingIcon>("ProcessingIcon");
    r.Register<RandomStringOnEnable>("RandomStringOnEnable");
    r.Register<SocialAvatarIcon>("SocialAvatarIcon");
}
