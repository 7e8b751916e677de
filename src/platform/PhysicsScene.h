#pragma once
// The scene's physics: the physics world behind the Rigidbody and BoxCollider components.
// Each step (World's loop calls step() after the physics-step hooks):
//   1. bodies and colliders whose objects game code moved are teleported (kinematic bodies
//      are moved, so they push what they meet);
//   2. one world step;
//   3. dynamic bodies write their poses back into their objects' transforms;
//   4. contact events go to the behaviours of both objects, in the world's order (exits,
//      enters, stays, collision enters; then by collider id). A collider on a child of a
//      body reports to its own object and to the body's object. As in common game engines,
//      contact moments reach disabled behaviours too, so a handler can re-enable itself;
//      a collider that was destroyed reports nothing.
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/PhysicsWorld.h"
#include "platform/PoseStamp.h"

namespace tw {

class World;
class Rigidbody;
class BoxCollider;
class GameObject;
class Transform;

class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    void step();

    PhysicsWorld& world() { return *pw_; }
    void add(Rigidbody* rb);
    void remove(Rigidbody* rb);
    void add(BoxCollider* c);
    void remove(BoxCollider* c);
    size_t bodyCount() const { return bodies_.size() - bodyBlanks_; }

private:
    struct BodyEntry {
        Rigidbody* rb;
        Vec3 pos;  // last pose handed to the world, or read back from it
        Quat rot;
        PoseStamp stamp{};
    };
    struct ColliderEntry {  // a static collider, or one on an object below its body's
        BoxCollider* c;
        Vec3 pos{};  // last pose handed to the world (local to the body, or world when static)
        Quat rot{};
        PoseStamp stamp{};  // a collider's chain holds its body's object, when it has one
    };
    void syncIn();
    void syncOut();
    void dispatch(const std::vector<ContactEvent>& events);
    // Removing blanks the entry and closes the list up once half of it is blank: the order
    // stays (the world hears of poses in it, which can decide the order it finds pairs in)
    // and tearing down a big scene stays linear.
    template <class Entry, class Owner>
    static void blank(std::vector<Entry>& list, size_t& blanks, Owner owner, uint32_t at);

    World& world_;
    std::unique_ptr<PhysicsWorld> pw_;
    std::vector<BodyEntry> bodies_;
    std::vector<ColliderEntry> colliders_;
    std::vector<BoxCollider*> riding_;  // on their bodies' own objects
    size_t bodyBlanks_ = 0, colliderBlanks_ = 0, ridingBlanks_ = 0;
};

}  // namespace tw
