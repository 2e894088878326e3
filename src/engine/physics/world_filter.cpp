// Which pairs may touch: layers, ignored collider pairs, jointed neighbours, and choosing pairs again when any of
// that changes while they already touch.

#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// Guards the table lookups and the shifts that take a layer number.
bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }

// Null for a holder outside the world, which has no pairs to change; the callers below stop on it.
btBroadphaseProxy* ProxyOf(const Holder& h) { return h.inWorld ? h.object->getBroadphaseHandle() : nullptr; }

/// Adds a pair between one proxy and each proxy whose box meets its own; the filter still decides.
struct PairAdder final : btBroadphaseAabbCallback {
    btBroadphaseProxy* self = nullptr;
    btOverlappingPairCache* cache = nullptr;
    bool process(const btBroadphaseProxy* other) override {
        // The search box is the proxy's own, so the search finds that proxy too.
        if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
        return true;
    }
};
}  // namespace

// Bullet asks this before it creates a pair. An object without a holder touches nothing.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const Holder* a = HolderOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Holder* b = HolderOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    return a && b && owner.MayTouch(*a, *b);
}

// The coarse test between whole holders. Two without a body cannot touch, nor can a body's solid
// and trigger parts. At least one side must be dynamic or a trigger: a kinematic door and a static
// wall give false, the same door and a static trigger may pass.
bool PhysicsWorld::Impl::MayTouch(const Holder& a, const Holder& b) const {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    bool dynamic = (a.body && a.body->IsDynamic()) || (b.body && b.body->IsDynamic());
    if (!dynamic && !a.IsTrigger() && !b.IsTrigger()) return false;
    if ((a.body && !a.body->component->DetectCollisions()) || (b.body && !b.body->component->DetectCollisions()))
        return false;
    // These masks join the layers of all children, so passing means that some children may touch;
    // ChildrenMayTouch settles which. One direction is enough because SetLayerCollision writes
    // both rows.
    if (!(a.collidesWith & b.layers)) return false;
    return !(a.body && b.body && IsBlocked(*a.body, *b.body));
}

// The exact test between two colliders, for layers and ignored pairs that the holder masks cannot
// tell apart. A child whose collider was detached touches nothing while it waits for the rebuild.
bool PhysicsWorld::Impl::ChildrenMayTouch(const ChildInfo& a, const ChildInfo& b) const {
    if (!a.collider || !b.collider) return false;
    if (!(layerRows[a.layer] & (1u << b.layer))) return false;
    if (ignoredPairs.empty()) return true;
    return !ignoredPairs.contains(PairKey(a.collider->component->Serial(), b.collider->component->Serial()));
}

// Joins the children's layers into the masks MayTouch reads: children on layers 0 and 3 give
// layers 0b1001 and the union of rows 0 and 3. It must run again after a change to the children,
// their layers or layerRows.
void PhysicsWorld::Impl::UpdateHolderLayers(Holder& h) {
    h.layers = h.collidesWith = 0;
    for (const auto& child : h.children) {
        h.layers |= 1u << child->layer;
        h.collidesWith |= layerRows[child->layer];
    }
}

// Searches with the box stored in the broadphase, so pairs are found without waiting for the
// holder to move.
void PhysicsWorld::Impl::AddOverlappingPairs(Holder& h) {
    btBroadphaseProxy* proxy = ProxyOf(h);
    if (!proxy) return;
    PairAdder adder;
    adder.self = proxy;
    adder.cache = broadphase.getOverlappingPairCache();
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, adder);
}

// Needed whenever an answer of the filter may have changed, because Bullet asks it when a pair is
// added and not again while the pair exists.
void PhysicsWorld::Impl::RefilterPairsOf(Holder& h) {
    btBroadphaseProxy* proxy = ProxyOf(h);
    if (!proxy) return;
    // Out with every pair, so that none keeps contact points from before, then in again through the filter.
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    AddOverlappingPairs(h);
}

// The same for a single pair. If either holder is out of the world there is no pair, and the
// filter is asked when it comes in.
void PhysicsWorld::Impl::ResetPair(Holder& a, Holder& b) {
    btBroadphaseProxy* pa = ProxyOf(a);
    btBroadphaseProxy* pb = ProxyOf(b);
    if (!pa || !pb) return;
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    cache->removeOverlappingPair(pa, pb, &dispatcher);
    // A pair is put back only if the boxes meet, and the cache still asks the filter, so a pair
    // that has just been blocked stays out.
    if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
        cache->addOverlappingPair(pa, pb);
}

namespace {
bool KeyBefore(const std::pair<uint64_t, int>& entry, uint64_t key) { return entry.first < key; }
}  // namespace

// A binary search, which relies on BlockPair keeping blockedPairs sorted by key.
bool PhysicsWorld::Impl::IsBlocked(const BodyRecord& a, const BodyRecord& b) const {
    uint64_t key = PairKey(a.serial, b.serial);
    auto it = std::lower_bound(blockedPairs.begin(), blockedPairs.end(), key, KeyBefore);
    return it != blockedPairs.end() && it->first == key;
}

// Counts the reasons a pair of bodies is blocked. Two blocks and one release leave a count of 1,
// still blocked; the second release erases the entry. Pairs are chosen again only when the first
// block comes or the last one goes.
void PhysicsWorld::Impl::BlockPair(const BodyRecord& a, const BodyRecord& b, bool block) {
    uint64_t key = PairKey(a.serial, b.serial);
    auto it = std::lower_bound(blockedPairs.begin(), blockedPairs.end(), key, KeyBefore);
    bool found = it != blockedPairs.end() && it->first == key;
    if (block) {
        if (found) {
            ++it->second;
            return;
        }
        // Inserting at the lower bound keeps the list sorted.
        blockedPairs.emplace(it, key, 1);
    } else {
        if (!found || --it->second > 0) return;
        blockedPairs.erase(it);
    }
    // Done after the list has changed, since adding a pair back asks IsBlocked. Solid and trigger
    // holders of both bodies make four combinations.
    for (Holder* ha : {const_cast<Holder*>(&a.solid), const_cast<Holder*>(&a.trigger)})
        for (Holder* hb : {const_cast<Holder*>(&b.solid), const_cast<Holder*>(&b.trigger)}) ResetPair(*ha, *hb);
}

bool PhysicsWorld::LayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (impl->layerRows[a] >> b) & 1u;
}

// Changes whether two layers collide, in both rows, and brings existing pairs into line at once.
// An unchanged setting returns early and spares the walk over every holder.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("PhysicsWorld -> SetLayerCollision: no layer {} or {} (0..{})", a, b, kLayerCount - 1);
        return;
    }
    if (LayerCollision(a, b) == collide) return;
    Impl& w = *impl;
    auto set = [&w, collide](int row, int column) {
        if (collide)
            w.layerRows[row] |= 1u << column;
        else
            w.layerRows[row] &= ~(1u << column);
    };
    set(a, b);
    set(b, a);
    uint32_t touched = (1u << a) | (1u << b);
    auto refresh = [&w, touched](Holder& h) {
        w.UpdateHolderLayers(h);
        // Only holders with a child on one of the two layers can be affected; for layers 2 and 5
        // the mask is 0b100100.
        if (h.layers & touched) w.RefilterPairsOf(h);
    };
    for (auto& body : w.bodies) {
        refresh(body->solid);
        refresh(body->trigger);
    }
    // Colliders without a body have holders of their own, which the walk over the bodies does not
    // reach.
    for (auto& c : w.colliders)
        if (c->own) refresh(*c->own);
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (a.Serial() == b.Serial()) return;
    Impl& w = *impl;
    uint64_t key = PairKey(a.Serial(), b.Serial());
    // Ignoring is tested per child in ChildrenMayTouch and not by the broadphase filter, so the
    // holders' pair still exists and lifting the ignore just erases the key.
    if (!ignore) {
        w.ignoredPairs.erase(key);
        return;
    }
    // An insert that adds nothing means the pair was already ignored, and its contact points were
    // dealt with then.
    if (!w.ignoredPairs.insert(key)) return;
    // Points found before are kept inside the pair; start it afresh.
    if (a.record && b.record && a.record->holder && b.record->holder) w.ResetPair(*a.record->holder, *b.record->holder);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return impl->ignoredPairs.contains(PairKey(a.Serial(), b.Serial()));
}

}  // namespace engine
