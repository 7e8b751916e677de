#pragma once
// A scene object: name, tag, layer, active flag, parent and children, transform, components.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "platform/Arg.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/Value.h"

namespace tw {

class World;
class Behaviour;

/// `c` as a T, or nullptr. A final T has no subclasses, so comparing the exact type answers
/// the same as dynamic_cast without walking the class hierarchy (lookups run every frame);
/// a behaviour is known by the flag its base sets.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Behaviour>)
        return c->isBehaviour() ? static_cast<T*>(c) : nullptr;
    else if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class GameObject : public Live {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Own flag; the object is live in the scene only when it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents, keeping the world pose when `keepWorld` is true.
    void setParent(GameObject* parent, bool keepWorld = true);
    /// Direct or deeper child by name ("Wheel" or "Body/Wheel"), inactive ones included.
    GameObject* findChild(std::string_view path) const;

    /// Adds a component; behaviours get their moments as the object's state allows.
    template <class T, class... A>
    T* addComponent(A&&... a) {
        auto c = std::make_unique<T>(std::forward<A>(a)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    void attach(std::unique_ptr<Component> c);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object and its descendants, depth first.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* getComponentByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named method on every behaviour of this object that has it. Nothing
    /// happens when no behaviour has it.
    void sendMessage(std::string_view method, const Arg& arg = {});

    /// The data this object was built from (templates and copies are rebuilt from it).
    const Value& recipe() const { return recipe_; }
    void setRecipe(Value v) { recipe_ = std::move(v); }

    bool isDestroyed() const { return destroyed_; }
    bool isPrototype() const { return isPrototype_; }
    bool survivesSceneLoad() const { return survivor_; }

private:
    friend class World;
    friend class Component;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto t = componentAs<T>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }
    void refreshActivation();
    /// Works out activeInHierarchy_ again for this object and everything under it; called
    /// whenever an own flag or a parent changes, before anyone is told of the change.
    void refreshHierarchyFlag();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // it and all its parents are active (read every frame)
    bool destroyed_ = false;
    bool survivor_ = false;
    bool isPrototype_ = false;
    bool live_ = false;  // built and given its moments (not a template)
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Value recipe_;
};

// Here, where the object is known: the loop asks it of every behaviour in every pass.
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && lastActive_; }

}  // namespace tw
