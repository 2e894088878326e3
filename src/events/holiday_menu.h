#pragma once

#include "engine/scene/component.h"

// Not built yet: the holiday gift calendar. Only what the game controller asks of it so far: no holiday is on.
class HolidayMenu final : public engine::Component {
public:
    enum class HolidayType { NONE, CHRISTMAS, CHINESENEWYEAR, JANPANHOLIDAY };

    static void Describe(engine::Type<HolidayMenu>&) {}

    /// The current holiday, as the edition controller last found it.
    static inline HolidayType holidayType = HolidayType::NONE;
    /// Every gift of the calendar has been given.
    static inline bool isGetAllGift = false;
};
