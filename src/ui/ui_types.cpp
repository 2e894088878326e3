#include "ui/ui_types.h"

#include "engine/assets/resources.h"
#include "engine/scene/type.h"
#include "ui/font_renderer.h"
#include "ui/pcf_font.h"
#include "ui/translations.h"

void RegisterUiTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<Translations>("Translations");
    r.Register<FontFile>("FontFile");
    r.Register<FontRenderer>("FontRenderer");

    engine::Resources::RegisterLoader(".bdf", &FontFile::Load);
}
