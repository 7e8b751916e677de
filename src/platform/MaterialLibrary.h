#pragma once
// The world's materials by name, shared by every renderer and behaviour that names them.
// Like the audio clips, a material lives as long as the world: changes made at run time
// (a tint, a render queue) carry over to later scenes that use the same name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Material.h"
#include "platform/Value.h"

namespace tw {

class MaterialLibrary {
public:
    /// The material of that name, created (white, default queue) on first use.
    Material* get(std::string_view name);
    /// The material of that name, or nullptr.
    Material* find(std::string_view name) const;
    /// Scene data: a name ("Sky") shares the material; an object {"name": "Sky", "colors":
    /// {...}, "renderQueue": n} also defines it, but only when the name is new — a later
    /// mention does not reset what the game has changed since.
    Material* fromData(const Value& v);
    size_t size() const { return materials_.size(); }

private:
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace tw
