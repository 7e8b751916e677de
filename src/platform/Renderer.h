#pragma once
// What a renderer shows and whether a camera sees it. The mesh is described, not stored: a
// primitive name ("box", "sphere", "cylinder", "hull", "plane", "arrow", "star", "can",
// "buoy" ...) with a size and colour that the desktop frontend turns into geometry. The
// box of `size` around `center` (local, scaled with the object) is also the bounds that
// visibility is tested with.
#include <array>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Material.h"
#include "platform/Ref.h"

namespace tw {

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center, extents;  ///< extents: half the size along each axis
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

class Renderer final : public Component {
public:
    std::string_view typeName() const override { return "Renderer"; }
    /// {"mesh": "box", "size": [x,y,z], "center": [x,y,z], "color": [r,g,b,a],
    ///  "material": "Name" | {"name": "Name", "colors": {...}, "renderQueue": n}}
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    Vec3 center{};
    Color color = Color::white();  ///< multiplied with the material's main colour

    /// The shared material (by name, from the world's library); nullptr for none.
    Material* sharedMaterial() const { return shared_.get(); }
    void setSharedMaterial(Material* m);
    /// This renderer's own copy of its material, made on first use, so tinting one object
    /// leaves the others that share the material alone. Without a shared material the copy
    /// starts white.
    Material* material();
    /// The material the frontend draws with: the own copy once made, else the shared one.
    const Material* drawMaterial() const;
    /// The colour a frontend draws: `color` times the draw material's main colour.
    Color drawColor() const;

    /// The eight corners of the bounds box in world space.
    std::array<Vec3, 8> worldCorners() const;
    Bounds bounds() const;
    /// Seen by an enabled camera now: this renderer enabled and active, and its bounds inside
    /// the view volume of some active, enabled camera that draws its object's layer.
    bool isVisible() const;

private:
    Ref<Material> shared_;
    std::unique_ptr<Material> own_;
};

}  // namespace tw
