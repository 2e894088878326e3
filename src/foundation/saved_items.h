#pragma once

// The save store's items. Each is bound to one key, reads it at most once per save generation, and writes every
// assignment through at once, also one that repeats the stored value. Items are registered with `Inventory` and
// live as long as it does, so their addresses can be kept.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/date_time.h"

class Inventory;

template <class T>
class SavedItem {
public:
    SavedItem(const SavedItem&) = delete;
    SavedItem& operator=(const SavedItem&) = delete;
    virtual ~SavedItem() = default;

    /// The key. An item without one is never read or written.
    const std::string& Name() const { return name; }
    const T& DefaultValue() const { return defaultValue; }
    void SetDefaultValue(T value) { defaultValue = std::move(value); }

    /// The cached value, read from the store first when this save generation has not read it yet.
    const T& Value() const;
    void SetValue(T value);
    /// Writes an unwritten change.
    void Save();

protected:
    SavedItem(Inventory& owner, std::string name, T defaultValue)
        : owner(&owner), name(std::move(name)), defaultValue(std::move(defaultValue)) {}

    Inventory& Owner() const { return *owner; }
    /// Whether the item reads and writes the store at all.
    virtual bool IsStored() const { return !name.empty(); }
    virtual std::optional<T> Read() const = 0;
    virtual void Write(const T& value) = 0;
    virtual bool Same(const T& a, const T& b) const { return a == b; }

private:
    Inventory* owner;
    std::string name;
    T defaultValue;
    mutable int32_t loadedGenerationId = 0;
    mutable bool hasChangedSinceLoaded = false;
    mutable T tempValue{};
};

/// One saved integer, or a truth value kept as 1 or 0.
class InventoryItem final : public SavedItem<int32_t> {
public:
    InventoryItem(Inventory& owner, std::string name, int32_t defaultValue)
        : SavedItem(owner, std::move(name), defaultValue) {}

    operator int32_t() const { return Value(); }
    bool Bool() const { return Value() != 0; }
    /// Writes only when the truth value changes.
    void SetBool(bool value);
    /// Raises the value to `max` when it is below; the value afterwards.
    int32_t SetMax(int32_t max);
    /// Adds `amount`, stopping at the limits of the type rather than turning over: every counter and total of the
    /// save goes through here, since a save may hold any number. The value afterwards.
    int32_t Add(int32_t amount);

    /// A procedural item is worked out in memory by its owner and never touches the store.
    bool IsProcedural() const { return isProceduralValue; }
    void SetProcedural(bool value) { isProceduralValue = value; }

private:
    bool IsStored() const override { return SavedItem::IsStored() && !isProceduralValue; }
    std::optional<int32_t> Read() const override;
    void Write(const int32_t& value) override;

    bool isProceduralValue = false;
};

/// One saved point in time, stored as the decimal text of its packed form; year 1 (ticks 0) means not set.
class SavedDate final : public SavedItem<DateTime> {
public:
    SavedDate(Inventory& owner, std::string name) : SavedItem(owner, std::move(name), DateTime{}) {}

    bool HasBeenSet() const { return Value().ticks != 0; }
    /// Set, and now lies after it.
    bool HasBeenPassed() const;
    void SetToNow();
    TimeSpan TimeSince() const;
    /// Stores now minus the span.
    void SetTimeSince(TimeSpan span);
    TimeSpan TimeUntil() const;
    /// Stores now plus the span.
    void SetTimeUntil(TimeSpan span);

private:
    std::optional<DateTime> Read() const override;
    void Write(const DateTime& value) override;
    // Dates compare as the clock does: the same tick is the same date, whatever its kind.
    bool Same(const DateTime& a, const DateTime& b) const override { return a.ticks == b.ticks; }
};

/// One saved text.
class SavedString final : public SavedItem<std::string> {
public:
    SavedString(Inventory& owner, std::string name, std::string defaultValue)
        : SavedItem(owner, std::move(name), std::move(defaultValue)) {}

private:
    std::optional<std::string> Read() const override;
    void Write(const std::string& value) override;
};
