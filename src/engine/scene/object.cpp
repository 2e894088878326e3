/*
 * Hands out slots in the table behind every `Ref`: construction takes a freed slot or appends one,
 * and destruction bumps the generation so that old handles stop matching.
 */
#include "engine/scene/object.h"

#include <vector>

namespace engine {

constinit std::vector<Object::SlotEntry> Object::slots;

namespace {
constinit std::vector<uint32_t> freeSlots;
constinit size_t live = 0;
}  // namespace

Object::Object() {
    // Entry 0 is a filler, so the first object gets slot 1.
    if (slots.empty()) slots.emplace_back();
    if (freeSlots.empty()) {
        slots.emplace_back();
        slot = static_cast<uint32_t>(slots.size() - 1);
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    slots[slot].object = this;
    generation = slots[slot].generation;
    ++live;
}

Object::~Object() {
    SlotEntry& e = slots[slot];
    e.object = nullptr;
    ++e.generation;
    // Zero is skipped when the counter wraps: 4294967295 is followed by 1.
    if (e.generation == 0) e.generation = 1;
    freeSlots.push_back(slot);
    --live;
}

size_t Object::LiveCount() { return live; }

}  // namespace engine
