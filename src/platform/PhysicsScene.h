#pragma once
// The scene's physics: the Bullet world behind the Rigidbody and BoxCollider components,
// stepped by the loop, with contact events dispatched to behaviours.
#include <memory>

namespace tw {

class World;
class PhysicsWorld;

class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    /// One fixed step: push moved transforms, step, pull poses, dispatch contact events.
    void step();

private:
    World& world_;
};

}  // namespace tw
