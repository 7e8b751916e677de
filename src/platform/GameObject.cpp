/*
 * Keeps a scene object's tag, active state, place in the hierarchy and component list consistent,
 * and tells its components when their effective state changes. A change of own flag or parent
 * first settles activeInHierarchy_ through the whole subtree and only then calls
 * refreshActivation, so code run by a callback reads flags that already agree. The world is told
 * of new tags, components, behaviours and activations, while prototypes stay out of the tag and
 * behaviour registration and get no callbacks.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/World.h"

namespace tw {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    // The old tag is kept because the world is told only after tag_ holds the new one.
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    if (!isPrototype_) world_->retag(this, old);
}

void GameObject::refreshHierarchyFlag() {
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // its children already agree with it
    activeInHierarchy_ = active;
    for (GameObject* c : children_) c->refreshHierarchyFlag();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshHierarchyFlag();
    refreshActivation();
}

void GameObject::refreshActivation() {
    if (!live_ || isPrototype_) return;
    // Worked out once for both passes below; a destroyed object counts as inactive whatever its
    // flags say.
    const bool active = activeInHierarchy() && !destroyed_;
    // Created moments first (even for disabled behaviours), then enabled/disabled.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (auto b = componentAs<Behaviour>(components_[i].get()); b && active && !b->created_) {
            // Set before the call, so a nested refresh started from onCreated does not create the
            // behaviour twice.
            b->created_ = true;
            b->onCreated();
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        bool eff = active && c->enabled_;
        if (eff != c->lastActive_) {
            // Recorded before the callback for the same reason: a nested refresh then sees no
            // change and does not repeat it.
            c->lastActive_ = eff;
            if (eff) world_->noteActivation();
            c->onActivation(eff);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActivation();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // The world pose has to be read while the old parent is still in place.
    Vec3 p = transform_.position();
    Quat r = transform_.rotation();
    Vec3 s = transform_.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refreshHierarchyFlag();
    if (keepWorld) {
        transform_.setPosition(p);
        transform_.setRotation(r);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 keeps the world value instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    } else {
        transform_.reparented();
    }
    refreshActivation();
}

GameObject* GameObject::findChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == head) {
            if (slash == std::string_view::npos) return c;
            // A child whose name matches but lacks the rest of the path does not end the search; a
            // later sibling of the same name is tried too. The last part is a plain name again, so
            // "Body/Wheel" also finds a Wheel deeper under Body.
            if (GameObject* deeper = c->findChild(path.substr(slash + 1))) return deeper;
        }
    }
    // Only a plain name searches deeper levels, and only after all direct children failed to
    // match.
    if (slash == std::string_view::npos)
        for (GameObject* c : children_)
            if (GameObject* deeper = c->findChild(path)) return deeper;
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_->noteComposition();
    // A template never runs; the loop must not keep its behaviours (templates go at scene loads).
    if (auto b = componentAs<Behaviour>(raw); b && !isPrototype_) world_->registerBehaviour(b);
    // Comes last, so a new behaviour's onCreated already finds its owner set and itself in the
    // component list.
    if (live_) refreshActivation();
}

Component* GameObject::getComponentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::sendMessage(std::string_view method, const Arg& arg) {
    // The size is read again on each turn, so a component attached by a called method gets the
    // message too.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto b = componentAs<Behaviour>(components_[i].get())) b->call(method, arg);
}

}  // namespace tw
