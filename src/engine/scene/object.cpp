#include "engine/scene/object.h"

#include <vector>

namespace engine {

namespace {
struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never used, so that a zeroed handle is empty.
struct SlotTable {
    std::vector<SlotEntry> slots{SlotEntry{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.freeSlots.empty()) {
        t.slots.push_back(SlotEntry{});
        slot = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    t.slots[slot].object = this;
    generation = t.slots[slot].generation;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    SlotEntry& e = t.slots[slot];
    e.object = nullptr;
    ++e.generation;
    if (e.generation == 0) e.generation = 1;
    t.freeSlots.push_back(slot);
    --t.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    const SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const SlotEntry& e = t.slots[slot];
    return e.generation == generation ? e.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
