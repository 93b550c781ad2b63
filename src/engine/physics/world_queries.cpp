// Ray casts against the physics world: Bullet's broadphase finds the objects along the
// ray, and each collider is tested exactly by its own shape.

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_state.h"

namespace kerbside {

using namespace physics_detail;

namespace {

// One hit while a query runs. The distance is in world units along the ray, and the collider is a
// plain pointer, turned into handles by toHit.
struct RayFind {
    ColliderState* collider = nullptr;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};
};

// Collects the hits the filter accepts: the nearest one, or every one. A rejected hit is
// passed through, so the nearest accepted collider behind it is found.
class RayQuery : public btBroadphaseRayCallback {
  public:
    // Needs two different points, as it divides by their distance; rayEnds turns away a zero
    // direction or distance beforehand.
    RayQuery(const btVector3& from, const btVector3& to, int mask, const QueryFilter& filter, bool all)
        : from_(from), to_(to), mask_(mask), filter_(filter), all_(all) {
        const btVector3 d = to - from;
        reach_ = d.length();
        direction_ = d / reach_;
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero: straight down,
            // (0, -1, 0), gives (large, -1, large) and signs 0, 1, 0.
            m_rayDirectionInverse[i] = direction_[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction_[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so the limit of the box tests is the ray's length in
        // world units.
        m_lambda_max = reach_;
    }

    // Sorts out one broadphase object by what its user pointer holds and tests the colliders
    // behind it. It returns true throughout, because objects do not arrive in order of distance
    // and a later one may be nearer.
    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & mask_)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (kindOf(object)) {
            case ObjectKind::StaticCollider:
            case ObjectKind::Trigger:
                test(*static_cast<ColliderState*>(object->getUserPointer()));
                break;
            case ObjectKind::Body:
                // Only solids: a body's triggers have objects of their own. Entries are used
                // without a null check, so emptied slots must be closed before a query runs.
                for (ColliderState* c : static_cast<BodyState*>(object->getUserPointer())->solids) test(*c);
                break;
            case ObjectKind::SolidChunk:
            case ObjectKind::TriggerChunk:
                testChunk(*static_cast<const StaticChunk*>(object->getUserPointer()));
                break;
            case ObjectKind::None:
                break;
        }
        return true;
    }

    std::vector<RayFind> finds;

  private:
    void testChunk(const StaticChunk& chunk) {
        for (std::size_t i = 0; i < chunk.members.size(); ++i) {
            btScalar enter = 0;
            // A cheap box test spares most of a chunk the exact one. It relies on bounds[i]
            // belonging to members[i].
            if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, chunk.bounds[i].corners, enter, 0,
                           m_lambda_max))
                test(*chunk.members[i]);
        }
    }

    void test(ColliderState& c) {
        btScalar distance = 0;
        btVector3 normal;
        if (!rayHitsShape(c.shape, worldPose(c), from_, direction_, reach_, distance, normal)) return;
        // In nearest mode a hit that cannot win is dropped before the filter is asked, so
        // acceptHit does not see every collider on the ray.
        if (!all_ && !finds.empty() && !nearer(distance, c, finds.front())) return;
        // A rejected hit leaves the finds untouched: with one rejected at 5 and one accepted at 9,
        // the answer is 9.
        if (filter_.acceptHit && !filter_.acceptHit(c.collider)) return;
        if (all_)
            finds.push_back({&c, distance, normal});
        else
            finds.assign(1, {&c, distance, normal});
    }

    // At one distance, the collider that joined first: the same answer as raycastAll's.
    static bool nearer(btScalar distance, const ColliderState& c, const RayFind& best) {
        // With ids 7 and 12 both at distance 4, 7 wins whichever is tested first.
        return distance != best.distance ? distance < best.distance : c.id < best.collider->id;
    }

    btVector3 from_, to_, direction_;
    btScalar reach_ = 0;
    int mask_;
    const QueryFilter& filter_;
    bool all_;
};

// maxDistance has to be the length from `from` to `to`, since the point is found by its share of
// the ray: a hit at 5 of 20 lies a quarter of the way along.
RaycastHit toHit(const RayFind& f, const btVector3& from, const btVector3& to, float maxDistance) {
    RaycastHit hit;
    const ColliderState& c = *f.collider;
    hit.collider = handleOf(c.collider);
    hit.object = c.collider.gameObject().handle();
    if (c.body) {
        hit.rigidbody = handleOf(c.body->rb);
        hit.bodyObject = c.body->rb.gameObject().handle();
    } else {
        // A static collider has no body, so its own object stands in and the `rigidbody` handle
        // keeps its default.
        hit.bodyObject = hit.object;
    }
    hit.point = fromBullet(from.lerp(to, f.distance / maxDistance));
    hit.normal = fromBullet(f.normal);
    hit.distance = f.distance;
    return hit;
}

std::string describe(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    castRay(origin, direction, maxDistance, filter, false, hits);
    if (hits.empty()) return false;
    // On a miss `hit` keeps what the caller had in it.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    castRay(origin, direction, maxDistance, filter, true, hits);
    return hits;
}

// Checks a ray and turns it into two end points. Values that are not finite, or a distance not
// above 0, are logged as errors; a direction of almost no length is a quiet miss.
bool PhysicsWorld::rayEnds(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from,
                           btVector3& to) const {
    if (!math::finite(origin) || !math::finite(direction) || !std::isfinite(maxDistance) ||
        !(maxDistance > 0)) {
        runtime_.log().error("raycast from " + describe(origin) + " along " + describe(direction) + " for " +
                             std::to_string(maxDistance) +
                             " units refused: it needs finite values and a distance above 0");
        return false;
    }
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return false;  // no direction, nothing in the way
    from = toBullet(origin);
    // The direction need not have unit length: (0, 0, 2) with a distance of 10 is scaled by 5 and
    // ends 10 units away.
    to = toBullet(origin + direction * (maxDistance / length));
    return true;
}

void PhysicsWorld::castRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                           const QueryFilter& filter, bool all, std::vector<RaycastHit>& hits) {
    btVector3 from, to;
    if (!rayEnds(origin, direction, maxDistance, from, to)) return;
    // Takes in waiting colliders and bodies first, so the ray can hit what was switched on just
    // before.
    applyPending();
    RayQuery query(from, to, filter.includeTriggers ? kAllMask : kSolidMask, filter, all);
    broadphase_->rayTest(from, to, query);
    // Nearest first; at one distance, the collider that joined first.
    std::stable_sort(query.finds.begin(), query.finds.end(), [](const RayFind& a, const RayFind& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id < b.collider->id;
    });
    for (const RayFind& f : query.finds) hits.push_back(toHit(f, from, to, maxDistance));
}

// Gives each ray the answer raycast would, but asks the broadphase once for the whole fan, which
// pays off when the rays lie close together. `hits` and `found` need at least one entry per ray;
// hits[i] is written only where found[i] is true.
void PhysicsWorld::raycastFan(std::span<const Ray> rays, float maxDistance, std::span<RaycastHit> hits,
                              std::span<bool> found, const QueryFilter& filter) {
    struct Ends {
        btVector3 from, to;
        bool valid;
    };
    std::array<Ends, kMaxFan> ends;
    if (rays.size() > ends.size() || hits.size() < rays.size() || found.size() < rays.size()) {
        runtime_.log().error("raycastFan: " + std::to_string(rays.size()) + " rays with room for " +
                             std::to_string(std::min(hits.size(), found.size())) +
                             " answers refused (at most " + std::to_string(kMaxFan) +
                             " rays, one answer each)");
        // A refused call still clears every flag, so old answers are not taken for new ones.
        std::fill(found.begin(), found.end(), false);
        return;
    }
    // Starts inside out, so the first valid ray sets both corners. Rays from the origin to (10, 0,
    // 0) and (0, 0, 10) give a box from (0, 0, 0) to (10, 0, 10).
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    bool any = false;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        Ends& e = ends[i];
        e.valid = rayEnds(rays[i].origin, rays[i].direction, maxDistance, e.from, e.to);
        found[i] = false;
        // The ends of a refused ray are not set, so they must not reach the box or the loop below.
        if (!e.valid) continue;
        any = true;
        low.setMin(e.from);
        low.setMin(e.to);
        high.setMax(e.from);
        high.setMax(e.to);
    }
    // Without a valid ray the box is still inside out and there is nothing to ask.
    if (!any) return;
    applyPending();
    // Every object whose bounds meet the box round the fan; each ray then tests them as
    // the broadphase's ray walk would have offered them (a superset of them: the exact
    // shape tests decide, so the answers are the same).
    struct Collect : btBroadphaseAabbCallback {
        explicit Collect(std::vector<const btBroadphaseProxy*>& out) : proxies(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            proxies.push_back(proxy);
            return true;
        }
        std::vector<const btBroadphaseProxy*>& proxies;
    };
    // Drops the proxies of the previous call, whose objects may have left the world since; the
    // member keeps its memory for reuse.
    fanProxies_.clear();
    Collect collect(fanProxies_);
    broadphase_->aabbTest(low, high, collect);
    const int mask = filter.includeTriggers ? kAllMask : kSolidMask;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        if (!ends[i].valid) continue;
        RayQuery query(ends[i].from, ends[i].to, mask, filter, false);
        // process also applies the mask, which the box query did not.
        for (const btBroadphaseProxy* proxy : fanProxies_) query.process(proxy);
        if (query.finds.empty()) continue;
        hits[i] = toHit(query.finds.front(), ends[i].from, ends[i].to, maxDistance);
        found[i] = true;
    }
}

}  // namespace kerbside
