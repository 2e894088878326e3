/*
 * Caches saved values between the game and its store. Value() loads an item when the generation
 * number from Inventory differs from the one it last saw, and SetValue() passes straight on to
 * Save(), which calls the subclass's Write(). Integers and text go to the store as they are, dates
 * as packed decimal text.
 */
#include "foundation/saved_items.h"

#include <fmt/format.h>

#include "engine/math/math.h"
#include "foundation/inventory.h"
#include "foundation/save_clock.h"
#include "foundation/save_store.h"

template <class T>
const T& SavedItem<T>::Value() const {
    int32_t generation = owner->GenerationId();
    // An item that is not stored never enters here, so it keeps its value in memory across
    // generations.
    if (loadedGenerationId != generation && IsStored()) {
        hasChangedSinceLoaded = false;
        loadedGenerationId = generation;
        std::optional<T> stored = Read();
        tempValue = stored ? std::move(*stored) : defaultValue;
    }
    return tempValue;
}

template <class T>
void SavedItem<T>::SetValue(T value) {
    // Save() clears the flag of a stored item, so this shortcut serves items that are not stored.
    if (hasChangedSinceLoaded && Same(value, Value())) return;
    owner->NoteChange();
    tempValue = std::move(value);
    hasChangedSinceLoaded = true;
    loadedGenerationId = owner->GenerationId();
    Save();
}

template <class T>
void SavedItem<T>::Save() {
    // A procedural item keeps its change flag, so repeating its value writes nothing.
    if (!hasChangedSinceLoaded || !IsStored()) return;
    Write(tempValue);
    loadedGenerationId = owner->GenerationId();
    hasChangedSinceLoaded = false;
}

// The template bodies live in this source file, so a new value type needs its own line here or it
// will not link.
template class SavedItem<int32_t>;
template class SavedItem<DateTime>;
template class SavedItem<std::string>;

void InventoryItem::SetBool(bool value) {
    // Compares truth, not numbers: a stored 5 stays 5 under SetBool(true).
    if (Bool() != value) SetValue(value ? 1 : 0);
}

int32_t InventoryItem::SetMax(int32_t max) {
    if (Value() < max) SetValue(max);
    return Value();
}

int32_t InventoryItem::Add(int32_t amount) {
    SetValue(engine::math::SaturatingAdd(Value(), amount));
    return Value();
}

std::optional<int32_t> InventoryItem::Read() const { return Owner().Store().GetInt(Name()); }
void InventoryItem::Write(const int32_t& value) { Owner().Store().SetInt(Name(), value); }

std::optional<DateTime> SavedDate::Read() const {
    // An absent key reads as "0", and 0 is not set. Text the game never writes (a hand-edited or damaged store)
    // reads as not set as well, rather than as some arbitrary date.
    std::optional<std::string> text = Owner().Store().GetString(Name());
    std::optional<int64_t> packed = ParseDecimal(text ? *text : "0");
    if (!packed || *packed == 0) return std::nullopt;
    // Uses the offset of the moment of reading, which may differ from the one at writing if the
    // device has changed zone.
    return UnpackDate(*packed, Owner().Clock().UtcOffset());
}

void SavedDate::Write(const DateTime& value) {
    Owner().Store().SetString(Name(), fmt::format("{}", PackDate(value, Owner().Clock().UtcOffset())));
}

// An unset date lies in year 1 and would otherwise count as passed. A date equal to now has not
// passed yet.
bool SavedDate::HasBeenPassed() const { return HasBeenSet() && TimeUntil() < TimeSpan::zero(); }
void SavedDate::SetToNow() { SetValue(Owner().Clock().Now()); }
TimeSpan SavedDate::TimeSince() const { return Owner().Clock().Now() - Value(); }
void SavedDate::SetTimeSince(TimeSpan span) { SetValue(Owner().Clock().Now() - span); }
TimeSpan SavedDate::TimeUntil() const { return Value() - Owner().Clock().Now(); }
void SavedDate::SetTimeUntil(TimeSpan span) { SetValue(Owner().Clock().Now() + span); }

std::optional<std::string> SavedString::Read() const { return Owner().Store().GetString(Name()); }
void SavedString::Write(const std::string& value) { Owner().Store().SetString(Name(), value); }
