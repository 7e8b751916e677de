/*
 * Owns materials by name and hands out raw pointers, which stay valid as the map grows because
 * each material is its own heap object.
 */
#include "platform/MaterialLibrary.h"

namespace tw {

Material* MaterialLibrary::get(std::string_view name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second.get();
    auto m = std::make_unique<Material>(std::string(name));
    Material* raw = m.get();
    materials_.emplace(std::string(name), std::move(m));
    return raw;
}

Material* MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

Material* MaterialLibrary::fromData(const Value& v) {
    if (v.isString()) return v.asString().empty() ? nullptr : get(v.asString());
    if (!v.isObject() || !v["name"].isString() || v["name"].asString().empty()) return nullptr;
    const std::string& name = v["name"].asString();
    Material* m = get(name);
    // insert() reports true only for a name new since beginScene(), so a second definition in the
    // scene returns the material unconfigured.
    if (definedThisScene_.insert(name).second) m->configure(v);
    return m;
}

}  // namespace tw
