#pragma once
// A material: colour properties by name ("_TintColor", "_Tint", "_Color"), a render queue and
// what the frontend needs to pick a shader and texture. Materials are shared by name through
// the world's MaterialLibrary; a renderer can also own a private copy (Renderer::material()).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace tw {

class Material : public Live {
public:
    static constexpr int kGeometryQueue = 2000;

    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// Sets a colour property; names the shader does not know are kept too (as a shader would
    /// ignore them), so a later get returns what was set.
    void setColor(std::string_view property, Color c);
    /// The property's colour, or transparent black when it was never set.
    Color getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    /// The colour a frontend tints with: "_Color", else "_TintColor", else "_Tint", else white.
    Color mainColor() const;

    int renderQueue = kGeometryQueue;  ///< draw order; 3000 and above is transparent
    std::string shader;                ///< a hint for the frontend ("unlit", "additive" ...)
    std::string texture;               ///< texture name; empty for none

    /// Reads {"colors": {"_TintColor": [r,g,b,a]}, "renderQueue": n, "shader", "texture"}.
    void configure(const Value& v);
    /// A private copy named "NAME (Instance)".
    std::unique_ptr<Material> clone() const;
    Value dump() const;

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace tw
