#pragma once

#include "foundation/date_time.h"

/// The time that saved dates are measured against: the trusted local time, and how far the device's zone is ahead
/// of UTC at the moment, which turns local dates into UTC ones for keeping and back again.
class SaveClock {
public:
    virtual ~SaveClock() = default;
    /// Local time, of kind Local.
    virtual DateTime Now() const = 0;
    virtual TimeSpan UtcOffset() const = 0;
};

/// The computer's own clock and time zone.
class SystemSaveClock final : public SaveClock {
public:
    DateTime Now() const override;
    TimeSpan UtcOffset() const override;
};
