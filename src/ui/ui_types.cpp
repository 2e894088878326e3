#include "ui/ui_types.h"

#include "engine/assets/resources.h"
#include "engine/scene/type.h"
#include "ui/font_renderer.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/pcf_font.h"
#include "ui/translations.h"
#include "ui/world_select_menu.h"

void RegisterUiTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<Translations>("Translations");
    r.Register<FontFile>("FontFile");
    r.Register<FontRenderer>("FontRenderer");
    r.Register<MainButtons>("MainButtons");
    r.Register<MeshButton>("MeshButton");
    r.Register<WorldSelectMenu>("WorldSelectMenu");

    engine::Resources::RegisterLoader(".bdf", &FontFile::Load);
}
