/*
 * Makes the text types known to the engine by name, sends `.bdf` resources to the font loader and
 * ties the language choice to the save store. The two language callbacks fetch the inventory when
 * they are called, so registering does not touch it.
 */
#include "ui/text/text_types.h"

#include "engine/assets/resources.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/pcf_font.h"
#include "ui/text/translations.h"

// Until this has run, `Translations` keeps a chosen language only in memory.
void RegisterTextTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<Translations>("Translations");
    r.Register<FontFile>("FontFile");
    r.Register<FontRenderer>("FontRenderer");
    r.Register<FontRendererExtended>("FontRendererExtended");
    r.Register<NumericCounter>("NumericCounter");
    engine::SetEnumNames<NumericCounter::CounterType>(
        {{"Custom", 0}, {"Score", 1}, {"Coins", 2}, {"CollectedScore", 3}, {"CollectedTime", 4}});

    engine::Resources::RegisterLoader(".bdf", &FontFile::Load);
    // The player's language choice lives in the save store, -1 meaning "follow the device".
    Translations::SetLanguageSetting([] { return Inventory::Instance().CurrentLanguage->Value(); },
                                     [](int language) { Inventory::Instance().CurrentLanguage->SetValue(language); });
}
