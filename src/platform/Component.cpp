/*
 * Reaches the world through the owning object, and has that object refresh activation when a
 * component's flag changes.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace tw {

World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->refreshActivation();
}

}  // namespace tw
