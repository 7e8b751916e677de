#pragma once
// The world's materials by name, shared by every renderer and behaviour that names them.
// Like the audio clips, a material lives as long as the world, but each scene that defines
// it starts it afresh: a parking marker tinted green on a win is cyan again on a retry.
#include <map>
#include <memory>
#include <set>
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
    /// {...}, "renderQueue": n} also defines it, the first time the name comes up in a scene —
    /// a later mention in the same scene does not reset what the game has changed since.
    Material* fromData(const Value& v);
    /// A scene load: the next definition of each name applies again.
    void beginScene() { definedThisScene_.clear(); }
    size_t size() const { return materials_.size(); }

private:
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
    std::set<std::string, std::less<>> definedThisScene_;
};

}  // namespace tw
