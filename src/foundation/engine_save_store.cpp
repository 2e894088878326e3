/*
 * Passes saved values straight through to the engine's key-value store, and turns the engine's
 * clocks into dates for the save store. Now takes the instant from the trusted clock, but its zone
 * from the gap between the local and UTC clocks.
 */
#include "foundation/engine_save_store.h"

#include "engine/platform/clock.h"
#include "engine/platform/store.h"

std::optional<int32_t> EngineSaveStore::GetInt(std::string_view key) const { return store.FindInt(key); }
std::optional<float> EngineSaveStore::GetFloat(std::string_view key) const { return store.FindFloat(key); }
std::optional<std::string> EngineSaveStore::GetString(std::string_view key) const { return store.FindString(key); }
void EngineSaveStore::SetInt(std::string_view key, int32_t value) { store.SetInt(key, value); }
void EngineSaveStore::SetFloat(std::string_view key, float value) { store.SetFloat(key, value); }
void EngineSaveStore::SetString(std::string_view key, std::string_view value) { store.SetString(key, value); }
bool EngineSaveStore::Has(std::string_view key) const { return store.Has(key); }
void EngineSaveStore::Delete(std::string_view key) { store.Delete(key); }
void EngineSaveStore::DeleteAll() { store.DeleteAll(); }

namespace {
constexpr int64_t kTicksPerMinute = 600'000'000;
}  // namespace

TimeSpan EngineSaveClock::UtcOffset() const {
    // The zone is what the local clock reads ahead of UTC, to the minute: the two are read a moment apart.
    int64_t ahead = (engine::Clocks::Local().Now() - engine::Clocks::Utc().Now()).count();
    // Integer division drops the remainder, so half a minute is first added away from zero: 59 min
    // 59.9 s ahead gives 60 minutes, and the same time behind gives -60.
    int64_t minutes = (ahead + (ahead >= 0 ? kTicksPerMinute / 2 : -kTicksPerMinute / 2)) / kTicksPerMinute;
    return TimeSpan(minutes * kTicksPerMinute);
}

DateTime EngineSaveClock::Now() const {
    int64_t utc = DateTime::kUnixEpochTicks + engine::Clocks::Trusted().Now().time_since_epoch().count();
    return DateTime{utc + UtcOffset().count(), DateKind::Local};
}
