#include "events/events_types.h"

#include "engine/scene/type.h"
#include "events/holiday_menu.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"

void RegisterEventsTypes() {
    engine::SetEnumNames<HolidayMenu::HolidayType>(
        {{"NONE", 0}, {"CHRISTMAS", 1}, {"CHINESENEWYEAR", 2}, {"JANPANHOLIDAY", 3}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<HolidayMenu>("HolidayMenu");
    r.Register<VantoHalloweenMenu>("VantoHalloweenMenu");
    r.Register<VantoAdManager>("VantoAdManager");
    r.Register<VantoControl>("VantoControl");
}
