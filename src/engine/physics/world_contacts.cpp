// Touching pairs: read from Bullet after each sub-step, compared step to step, and handed to the contact hooks
// once the step is over. Everything is gathered first, so a hook may destroy or switch what it likes.

#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// Points this close count as touching, as common engines do; Bullet keeps points a little further out as well.
constexpr float kContactOffset = 0.01f;

// The child must still have its collider; Scan checks that before calling.
uint32_t SerialOf(const ChildInfo& c) { return c.collider->component->Serial(); }

// The velocity of the body's matter at a world point, taken from before the solver ran, since the
// solver has already changed it by the time contacts are read. A spin of 2 about z gives a point 1
// along x a velocity of 2 along y. Without a body it is zero.
Vec3 VelocityAt(const ChildInfo& c, const Vec3& point) {
    const BodyRecord* b = c.holder->body;
    if (!b) return Vec3(0.0f);
    return b->preSolveVelocity + glm::cross(b->preSolveAngularVelocity, point - b->preSolveCenter);
}

template <class Hook>
void CallHooks(SceneObject& target, const char* name, Hook hook) {
    // The count is read again on each pass because a hook may add or remove components.
    for (size_t i = 0; i < target.ComponentCount(); ++i) {
        Component& c = target.ComponentAt(i);
        if (c.IsLive() && c.HasStarted()) Scene::SafeCall(c, name, [&] { hook(c); });
    }
}
}  // namespace

// Must run before the first sub-step of a step: Scan appends to found and numbers the sub-steps
// from here.
void ContactLog::BeginStep() {
    scan = 0;
    found.clear();
}

// Records every touching point of one sub-step. The same pair may be found many times within a
// step; Gather folds those into one Touch.
void ContactLog::Scan(PhysicsWorld::Impl& w) {
    ++scan;
    for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *w.dispatcher.getManifoldByIndexInternal(i);
        Holder* h0 = HolderOf(m.getBody0());
        Holder* h1 = HolderOf(m.getBody1());
        if (!h0 || !h1 || m.getNumContacts() == 0) continue;
        bool trigger = h0->IsTrigger() || h1->IsTrigger();
        // Solid points count up to a centimetre apart, triggers need real contact: a gap of 0.005
        // is a touch between solids but not with a trigger.
        float reach = trigger ? 0.0f : kContactOffset;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& point = m.getContactPoint(p);
            if (point.getDistance() > reach) continue;
            ChildInfo* c0 = ChildAt(h0, point.m_index0);
            ChildInfo* c1 = ChildAt(h1, point.m_index1);
            if (!c0 || !c1 || !c0->collider || !c1->collider) continue;
            // Bullet's normal points from the second object towards the first.
            Vec3 normal = ToVec3(point.m_normalWorldOnB);
            // The lower serial becomes side 0 whichever order Bullet used, so a pair has the same
            // key and the same sides from step to step. The normal is turned with the swap and
            // still points from side 1 towards side 0.
            if (SerialOf(*c0) > SerialOf(*c1)) {
                std::swap(c0, c1);
                normal = -normal;
            }
            Vec3 at = ToVec3(point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            found.push_back({PairKey(SerialOf(*c0), SerialOf(*c1)),
                             scan,
                             {c0, c1},
                             {at, normal, point.getDistance()},
                             VelocityAt(*c1, at) - VelocityAt(*c0, at),
                             trigger});
        }
    }
}

// Folds the sorted points into one Touch per collider pair. For a pair seen in sub-steps 1 to 3,
// the relative velocity comes from 1, as they met, and the points from 3. The ChildInfo pointers
// stored by Scan are followed here, so no holder may be rebuilt in between.
void ContactLog::Gather() {
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.key != b.key ? a.key < b.key : a.scan < b.scan; });
    for (size_t i = 0; i < found.size();) {
        size_t end = i;
        while (end < found.size() && found[end].key == found[i].key) ++end;
        const Found& first = found[i];
        Touch& t = current.emplace_back();
        t.key = first.key;
        t.trigger = first.trigger;
        t.relativeVelocity = first.relativeVelocity;
        for (int s = 0; s < 2; ++s) {
            const ChildInfo& c = *first.children[s];
            Side& side = t.sides[s];
            side.collider = c.collider->component;
            side.object = &c.collider->component->Owner();
            side.layer = c.layer;
            side.body = c.holder->body ? c.holder->body->component : nullptr;
            // Hooks run on the object that has the body, or on the collider's own object when
            // there is none.
            side.target = c.holder->body ? &c.holder->body->component->Owner() : side.object.Get();
        }
        // The points of the last sub-step that saw the pair.
        int last = found[end - 1].scan;
        for (size_t k = i; k < end; ++k)
            if (found[k].scan == last && t.pointCount < Contact::kMaxPoints) t.points[t.pointCount++] = found[k].point;
        i = end;
    }
}

// Compares this step's touches with the last step's by walking two lists sorted by key. Previous
// keys 3 and 7 against current 7 and 9 give End for 3, Stay for 7 and Begin for 9. The order
// Gather leaves is what makes the single pass work.
void ContactLog::EndStep() {
    // The swap keeps the last touches for comparison and reuses their storage; current must be
    // empty because Gather appends to it.
    previous.swap(current);
    current.clear();
    Gather();
    deliveries.clear();
    size_t c = 0, p = 0;
    while (c < current.size() || p < previous.size()) {
        if (p == previous.size() || (c < current.size() && current[c].key < previous[p].key)) {
            deliveries.push_back({Event::Begin, false, static_cast<uint32_t>(c++)});
        } else if (c == current.size() || previous[p].key < current[c].key) {
            deliveries.push_back({Event::End, true, static_cast<uint32_t>(p++)});
        } else {
            deliveries.push_back({Event::Stay, false, static_cast<uint32_t>(c++)});
            ++p;
        }
    }
}

// Writes the touch as one side sees it. Stored values are from side 0's view, so side 1 gets them
// negated: the normal points towards the receiver and the velocity is the other side's relative to
// it. An ended touch has no points and no velocity.
void ContactLog::Fill(Contact& contact, const Touch& t, int side, bool ended) {
    const Side& me = t.sides[side];
    const Side& other = t.sides[1 - side];
    float flip = side == 0 ? 1.0f : -1.0f;
    contact.collider = me.collider;
    contact.otherCollider = other.collider;
    contact.otherBody = other.body;
    contact.otherObject = other.object;
    contact.otherLayer = other.layer;
    if (const SceneObject* o = other.object.Get())
        contact.otherTag.assign(o->Tag());
    else
        contact.otherTag.clear();
    contact.isTrigger = t.trigger;
    contact.pointCount = ended ? 0 : t.pointCount;
    for (size_t i = 0; i < contact.pointCount; ++i) {
        contact.points[i] = t.points[i];
        contact.points[i].normal *= flip;
    }
    contact.relativeVelocity = ended ? Vec3(0.0f) : t.relativeVelocity * flip;
}

void ContactLog::Deliver() {
    for (const Delivery& d : deliveries) {
        const Touch& t = d.fromPrevious ? previous[d.touch] : current[d.touch];
        for (int side = 0; side < 2; ++side) {
            // Looked up again before each call, since an earlier hook may have destroyed the
            // object; that side is then skipped.
            SceneObject* target = t.sides[side].target.Get();
            if (!target) continue;
            // One scratch contact is refilled for every side, so what a hook receives by reference
            // is overwritten by the next delivery.
            Fill(scratch, t, side, d.event == Event::End);
            switch (d.event) {
                case Event::Begin:
                    CallHooks(*target, "OnContactBegin",
                              [this](Component& c) { ComponentHooks::ContactBegin(c, scratch); });
                    break;
                case Event::Stay:
                    CallHooks(*target, "OnContactStay",
                              [this](Component& c) { ComponentHooks::ContactStay(c, scratch); });
                    break;
                case Event::End:
                    CallHooks(*target, "OnContactEnd",
                              [this](Component& c) { ComponentHooks::ContactEnd(c, scratch); });
                    break;
            }
        }
    }
    deliveries.clear();
}

}  // namespace engine
