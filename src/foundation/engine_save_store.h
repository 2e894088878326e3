#pragma once

#include "foundation/save_clock.h"
#include "foundation/save_store.h"

namespace engine {
class KeyValueStore;
}

/// The save store on the engine's key-value store: on the device, a file that survives the game being killed.
class EngineSaveStore final : public SaveStore {
public:
    explicit EngineSaveStore(engine::KeyValueStore& store) : store(store) {}

    std::optional<int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;

private:
    engine::KeyValueStore& store;
};

/// Saved dates read the trusted clock, shown in the player's time zone, so that winding the phone's clock on does
/// not open gifts early, and a set date in a test run is the date the save store sees.
class EngineSaveClock final : public SaveClock {
public:
    DateTime Now() const override;
    TimeSpan UtcOffset() const override;
};
