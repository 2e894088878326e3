#pragma once

#include <memory>

#include "foundation/inventory.h"
#include "foundation/memory_save_store.h"
#include "foundation/save_clock.h"

namespace testing_support {

/// A clock that stands still where a test puts it.
class FixedClock final : public SaveClock {
public:
    DateTime Now() const override { return now; }
    TimeSpan UtcOffset() const override { return offset; }

    DateTime now{637'800'000'000'000'000, DateKind::Local};  // Early 2022.
    TimeSpan offset = std::chrono::hours(1);
};

/// Puts the save store on a fresh memory store and a fixed clock, which the test can reach.
struct FreshSave {
    FreshSave() {
        auto s = std::make_unique<MemorySaveStore>();
        auto c = std::make_unique<FixedClock>();
        store = s.get();
        clock = c.get();
        inventory = &Inventory::Open(std::move(s), std::move(c));
    }
    MemorySaveStore* store;
    FixedClock* clock;
    Inventory* inventory;
};

}  // namespace testing_support
