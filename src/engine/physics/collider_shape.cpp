/*
 * Turns a shape in world units into its Bullet counterpart and answers overlap and ray questions
 * with closed-form geometry, apart from one numeric search for a capsule against a box. Capsules
 * are reduced to the segment between their end-sphere centres, so overlaps of round shapes become
 * a squared distance compared with a squared radius. shapesOverlap and rayHitsShape pick the
 * helper by kind; the helpers keep no state, and poses are taken to be rotation plus translation
 * without scale. Touching counts as overlapping, while a ray starting inside a shape reports no
 * hit.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet_math.h"

namespace kerbside::physics_detail {

// Bullet takes half extents for a box, but for a capsule the full distance between the end-sphere
// centres, hence the doubling: halfHeight 0.5 is passed as 1. An axis other than 0 or 2 gives the
// y capsule.
std::unique_ptr<btConvexShape> makeBulletShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(toBullet(shape.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ColliderShape::Kind::Capsule:
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(shape.radius, 2 * shape.halfHeight);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(shape.radius, 2 * shape.halfHeight);
            return std::make_unique<btCapsuleShape>(shape.radius, 2 * shape.halfHeight);
    }
    return nullptr;
}

namespace {

// A capsule's core: the points within the radius of this segment make up the capsule.
struct Segment {
    btVector3 from;
    btVector3 to;
};

// A column of the basis is that local axis in world space, with unit length for a pure rotation.
// With halfHeight 0 both ends coincide, so code that takes a Segment has to cope with zero length.
Segment capsuleSegment(const ColliderShape& capsule, const btTransform& pose) {
    const btVector3 half = pose.getBasis().getColumn(capsule.axis) * capsule.halfHeight;
    return {pose.getOrigin() - half, pose.getOrigin() + half};
}

// Works in the box's frame, where each axis adds only what sticks out past its half extent; a
// point inside gives 0. With half extents (1, 1, 1), the local point (2, 3, 0) gives 1 + 4 + 0 =
// 5.
btScalar pointBoxDistance2(const btVector3& point, const Vec3& halfExtents, const btTransform& boxPose) {
    const btVector3 local = boxPose.invXform(point);
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar outside = std::abs(local[i]) - halfExtents[i];
        if (outside > 0) d2 += outside * outside;
    }
    return d2;
}

// The squared distance to a box along a segment is convex in the segment parameter, so a
// ternary search finds its minimum; 40 rounds narrow the parameter to a 1e-7 fraction.
btScalar segmentBoxDistance2(const Segment& s, const Vec3& halfExtents, const btTransform& boxPose) {
    btScalar lo = 0, hi = 1;
    auto at = [&](btScalar t) { return pointBoxDistance2(s.from.lerp(s.to, t), halfExtents, boxPose); };
    for (int round = 0; round < 40; ++round) {
        const btScalar m1 = lo + (hi - lo) / 3;
        const btScalar m2 = hi - (hi - lo) / 3;
        const btScalar f1 = at(m1);
        // Zero is the least a squared distance can be, so a segment found to enter the box needs
        // no more rounds.
        if (f1 == 0) return 0;
        if (f1 < at(m2))
            hi = m2;
        else
            lo = m1;
    }
    // The search samples inside the interval and only closes in on its limits, so both ends of the
    // segment are measured outright.
    return std::min({at(lo), at(hi), at(0), at(1)});
}

// Projects the point on the segment's line and clamps to the ends; a zero-length segment takes t =
// 0 instead of dividing by zero. From (0, 0, 0) to (2, 0, 0), the point (3, 1, 0) projects to 6 /
// 4 = 1.5, clamped to 1, and the result is 1 + 1 = 2.
btScalar pointSegmentDistance2(const btVector3& p, const Segment& s) {
    const btVector3 d = s.to - s.from;
    const btScalar len2 = d.length2();
    const btScalar t =
        len2 > 0 ? std::clamp((p - s.from).dot(d) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return (s.from + d * t - p).length2();
}

// Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
btScalar segmentSegmentDistance2(const Segment& a, const Segment& b) {
    const btVector3 d1 = a.to - a.from, d2 = b.to - b.from, r = a.from - b.from;
    const btScalar aa = d1.length2(), ee = d2.length2(), f = d2.dot(r);
    constexpr btScalar kEps = 1e-12f;
    btScalar s = 0, t = 0;
    // Segments that have shrunk to points are handled apart, since the general formulas divide by
    // aa and ee.
    if (aa <= kEps && ee <= kEps) return r.length2();
    if (aa <= kEps) {
        t = std::clamp(f / ee, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (ee <= kEps) {
            s = std::clamp(-c / aa, btScalar(0), btScalar(1));
        } else {
            const btScalar bb = d1.dot(d2);
            const btScalar denom = aa * ee - bb * bb;
            // denom is zero for parallel segments, where many point pairs are equally close, so s
            // may start at 0 and t follows from it.
            s = denom > 0 ? std::clamp((bb * f - c * ee) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (bb * s + f) / ee;
            // Clamping t moves the point on b, so the nearest point on a must be found again for
            // that end. For a from (0, 0, 0) to (1, 0, 0) and b from (2, 1, 0) to (2, 3, 0), t
            // comes out as -0.5 and becomes 0, s is clamped from 2 to 1, and the squared distance
            // is 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / aa, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((bb - c) / aa, btScalar(0), btScalar(1));
            }
        }
    }
    return (a.from + d1 * s - (b.from + d2 * t)).length2();
}

// Separating-axis test of two oriented boxes (Ericson 4.4.1): the 3 + 3 face axes and
// the 9 edge-pair axes. The epsilon keeps near-parallel edges from a false separation.
bool boxesOverlap(const Vec3& a, const btTransform& poseA, const Vec3& b, const btTransform& poseB) {
    constexpr btScalar kEps = 1e-6f;
    const btMatrix3x3& ra = poseA.getBasis();
    const btMatrix3x3& rb = poseB.getBasis();
    btScalar rot[3][3], absRot[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // B's axes expressed in A's frame, so that the tests below need only these nine dot
            // products and the centre offset t.
            rot[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            absRot[i][j] = std::abs(rot[i][j]) + kEps;
        }
    }
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    const btScalar t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};

    for (int i = 0; i < 3; ++i) {
        // Half the length of B's shadow on A's axis i. The boxes are apart when the centre offset
        // exceeds both half shadows: aligned boxes with half extents of 1 still overlap with
        // centres 2 apart, and are separate at 2.1.
        const btScalar rB = b[0] * absRot[i][0] + b[1] * absRot[i][1] + b[2] * absRot[i][2];
        if (std::abs(t[i]) > a[i] + rB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar rA = a[0] * absRot[0][j] + a[1] * absRot[1][j] + a[2] * absRot[2][j];
        if (std::abs(t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j]) > rA + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar rA = a[i1] * absRot[i2][j] + a[i2] * absRot[i1][j];
            const btScalar rB = b[j1] * absRot[i][j2] + b[j2] * absRot[i][j1];
            // The offset projected on the cross product of A's edge i and B's edge j. The axis is
            // not normalised, which is harmless because both sides of the comparison scale alike.
            if (std::abs(t[i2] * rot[i1][j] - t[i1] * rot[i2][j]) > rA + rB) return false;
        }
    }
    return true;
}

constexpr btScalar kInfinity = std::numeric_limits<btScalar>::infinity();

// A surface normal; a ray that grazes a point-sized shape gets its own reverse.
btVector3 unitOr(const btVector3& v, const btVector3& fallback) {
    const btScalar length = v.length();
    return length > btScalar(1e-12) ? v / length : fallback;
}

// The entry of a ray into a sphere from outside it; false when it misses or starts inside.
bool raySphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& direction,
               btScalar& t) {
    // Solves for the distance t with a leading coefficient of 1, so direction must be a unit
    // vector. From (-3, 0, 0) along +x at a unit sphere on the origin, b = -3, c = 8 and h = 1,
    // giving t = 2.
    const btVector3 offset = from - centre;
    const btScalar b = offset.dot(direction);
    const btScalar c = offset.length2() - radius * radius;
    if (c <= 0) return false;
    const btScalar h = b * b - c;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    // With the start outside, both roots have the same sign, so a negative one means the sphere
    // lies behind the ray.
    return t >= 0;
}

// Slabs of the box in its own frame (Kay and Kajiya).
bool rayBox(const Vec3& half, const btTransform& pose, const btVector3& from, const btVector3& direction,
            btScalar& distance, btVector3& normal) {
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * direction;
    btScalar enter = -kInfinity, leave = kInfinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot cross them: it misses if it starts outside
        // them, otherwise they set no limit. This also avoids dividing by nearly zero.
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box once it has entered every slab, so the latest entry is the hit and
        // its axis names the face. With half extents of 1, a start at (-3, 0.5, 0) along +x enters
        // at 2, leaves at 4 and gets the normal -x.
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
    }
    if (axis < 0 || enter > leave || enter < 0) return false;  // missed, or started inside
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    distance = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Tries the curved side and both end spheres, and keeps the nearest entry. The normal runs from
// the closest point of the core segment to the hit.
bool rayCapsule(const ColliderShape& capsule, const btTransform& pose, const btVector3& from,
                const btVector3& direction, btScalar& distance, btVector3& normal) {
    const Segment axis = capsuleSegment(capsule, pose);
    const btScalar r = capsule.radius;
    if (pointSegmentDistance2(from, axis) <= r * r) return false;
    // Outside, the first surface met is the nearest entry into the side or either end.
    btScalar best = kInfinity, t = 0;
    btVector3 at(0, 0, 0);
    const btVector3 ba = axis.to - axis.from, oa = from - axis.from;
    const btScalar baba = ba.length2(), bard = ba.dot(direction), baoa = ba.dot(oa);
    // Zero when the ray runs along the capsule's axis; the side is then skipped, and only the end
    // spheres can be hit.
    const btScalar a = baba - bard * bard;
    if (baba > 0 && a > btScalar(1e-12)) {
        const btScalar b = baba * direction.dot(oa) - baoa * bard;
        const btScalar c = baba * oa.length2() - baoa * baoa - r * r * baba;
        const btScalar h = b * b - a * c;
        if (h >= 0) {
            t = (-b - std::sqrt(h)) / a;
            // The hit's position along the axis, scaled so that 0 is one end and baba the other.
            // Outside that range the infinite cylinder was hit beyond the capsule's side, and the
            // end spheres decide.
            const btScalar y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) {
                best = t;
                at = axis.from + ba * (y / baba);
            }
        }
    }
    for (const btVector3& end : {axis.from, axis.to}) {
        if (raySphere(end, r, from, direction, t) && t < best) {
            best = t;
            at = end;
        }
    }
    if (best == kInfinity) return false;
    distance = best;
    normal = unitOr(from + direction * best - at, -direction);
    return true;
}

}  // namespace

bool rayHitsShape(const ColliderShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& direction, btScalar reach, btScalar& distance, btVector3& normal) {
    bool hit = false;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            hit = rayBox(shape.halfExtents, pose, from, direction, distance, normal);
            break;
        case ColliderShape::Kind::Sphere:
            if (raySphere(pose.getOrigin(), shape.radius, from, direction, distance)) {
                hit = true;
                normal = unitOr(from + direction * distance - pose.getOrigin(), -direction);
            }
            break;
        case ColliderShape::Kind::Capsule:
            hit = rayCapsule(shape, pose, from, direction, distance, normal);
            break;
    }
    // The helpers ignore reach, so distance and normal may have been written even when the answer
    // is false; they mean something only on true.
    return hit && distance <= reach;
}

bool shapesOverlap(const ColliderShape& a, const btTransform& poseA, const ColliderShape& b,
                   const btTransform& poseB) {
    using Kind = ColliderShape::Kind;
    // Ordering the pair by kind leaves six cases instead of nine. It relies on the enumerators
    // standing as Box, Sphere, Capsule, and the swapped call cannot swap again.
    if (a.kind > b.kind) return shapesOverlap(b, poseB, a, poseA);
    // For two round shapes the radii add up: radii 1 and 0.5 overlap while their cores are at most
    // 1.5 apart, a squared distance of 2.25. Against a box only the round shape's own radius
    // counts.
    const btScalar reach = a.radius + b.radius;
    switch (a.kind) {
        case Kind::Box:
            if (b.kind == Kind::Box) return boxesOverlap(a.halfExtents, poseA, b.halfExtents, poseB);
            if (b.kind == Kind::Sphere)
                return pointBoxDistance2(poseB.getOrigin(), a.halfExtents, poseA) <= b.radius * b.radius;
            return segmentBoxDistance2(capsuleSegment(b, poseB), a.halfExtents, poseA) <= b.radius * b.radius;
        case Kind::Sphere:
            if (b.kind == Kind::Sphere)
                return (poseA.getOrigin() - poseB.getOrigin()).length2() <= reach * reach;
            return pointSegmentDistance2(poseA.getOrigin(), capsuleSegment(b, poseB)) <= reach * reach;
        case Kind::Capsule:
            return segmentSegmentDistance2(capsuleSegment(a, poseA), capsuleSegment(b, poseB)) <=
                   reach * reach;
    }
    return false;
}

}  // namespace kerbside::physics_detail
