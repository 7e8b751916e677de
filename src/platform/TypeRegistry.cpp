#include "platform/TypeRegistry.h"

#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace tw {

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

void registerPlatformTypes(TypeRegistry& r) {
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
}

}  // namespace tw
