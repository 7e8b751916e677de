#include "platform/PhysicsScene.h"

#include "platform/World.h"

namespace tw {

PhysicsScene::PhysicsScene(World& world) : world_(world) {}
PhysicsScene::~PhysicsScene() = default;
void PhysicsScene::step() {}

}  // namespace tw
