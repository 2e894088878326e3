#include "ui/ui_types.h"

#include "engine/scene/type.h"
#include "ui/font_renderer.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/world_select_menu.h"

void RegisterUiTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<MainButtons>("MainButtons");
    r.Register<FontRenderer>("FontRenderer");
    r.Register<MeshButton>("MeshButton");
    r.Register<WorldSelectMenu>("WorldSelectMenu");
}
