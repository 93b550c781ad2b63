#pragma once
// Internal: static colliders grouped by area. Each 64-unit square of the town holds its
// static solid colliders in one Bullet compound object and its static zones in another,
// so a town of thousands of buildings and zones is a few hundred Bullet objects: the
// steps Bullet takes over every object each step stay short, and a batch of colliders
// joins by growing the compounds' own trees, never by rebuilding the broadphase. A
// collider larger than a square stays an object of its own.

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class btCollisionWorld;

namespace kerbside::physics_detail {

struct ColliderState;
struct StaticChunk;

class StaticChunks {
  public:
    static constexpr float kSquare = 64;

    explicit StaticChunks(btCollisionWorld& world);
    ~StaticChunks();
    StaticChunks(const StaticChunks&) = delete;
    StaticChunks& operator=(const StaticChunks&) = delete;

    // Takes a static collider (its shape and pose made) into the chunk of its square;
    // false when it is too large for one.
    bool add(ColliderState& collider);
    void remove(ColliderState& collider);
    // The collider's pose changed.
    void move(ColliderState& collider);
    // Hands the changed chunks' bounds to the broadphase.
    void refresh();

  private:
    using Key = std::tuple<int, int, bool>;  // square x, square z, zones
    btCollisionWorld& world_;
    std::map<Key, std::unique_ptr<StaticChunk>> chunks_;
    std::vector<StaticChunk*> changed_;
};

}  // namespace kerbside::physics_detail
