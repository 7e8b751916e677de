/*
 * Creates components from their type names through a table of factories. registerPlatformTypes has
 * to run on a registry before create can find the names listed there; a name it doesn't know
 * yields nullptr, which callers must check. Each successful call makes a new component that the
 * caller owns.
 */
#include "platform/TypeRegistry.h"

#include "platform/AdsInterstitial.h"
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"

namespace tw {

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    // The map is sorted by key, so the names come out alphabetically, not in the order they were
    // registered.
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

// Adding a name that is already present replaces its factory, so a table run later on the same
// registry overrides these entries.
void registerPlatformTypes(TypeRegistry& r) {
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<ScrollBar>("ScrollBar");
    r.add<Animator>("Animator");
    r.add<Animation>("Animation");
    r.add<Canvas>("Canvas");
    r.add<Renderer>("Renderer");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<AdsInterstitial>("AdsInterstitial");
    r.add<Rigidbody>("Rigidbody");
    r.add<BoxCollider>("BoxCollider");
}

}  // namespace tw
