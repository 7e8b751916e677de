#pragma once
// Maps the type names scene files use to factories. Filled by explicit tables: one for the
// platform's own components, one per game subsystem folder.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace tw {

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add(std::string name) {
        factories_[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<Component> create(std::string_view name) const;
    bool has(std::string_view name) const { return factories_.find(std::string(name)) != factories_.end(); }
    /// Every registered name, in order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

/// The platform's own components (Image, Text, AudioSource ...).
void registerPlatformTypes(TypeRegistry& r);

}  // namespace tw
