#pragma once
// A camera as rendering state: enabled (the component flag), field of view, clip planes,
// viewport rectangle in screen fractions, the layers it draws, depth (draw order), clear
// colour, orthographic mode. It looks along its object's forward (+z). The platform never
// draws; it answers what a camera would see (Renderer::isVisible) for the game.
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PoseStamp.h"

namespace tw {

class Camera final : public Component {
public:
    static constexpr int kEverything = -1;

    std::string_view typeName() const override { return "Camera"; }
    /// "cullingMask": ["Default", "Radar"], {"except": ["Invisible"]}, "Everything",
    /// "Nothing" or a bit mask; "rect": [x, y, width, height] in screen fractions.
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    float fieldOfView = 60;        ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};         ///< viewport: x, y (from bottom left), width, height; may reach past the screen
    int cullingMask = kEverything; ///< bit per layer number
    float depth = 0;               ///< higher draws later (on top)
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;    ///< half the view height in world units

    /// Draws the layer (bit `layer` of the culling mask).
    bool drawsLayer(int layer) const;
    /// Sets the culling mask to exactly these layers, by name.
    void setCullingLayers(const std::vector<std::string>& names);
    /// The viewport clipped to the screen, in pixels (origin bottom left).
    Rect pixelRect(Vec2 screenSize) const;
    /// Width over height of the clipped viewport; 0 when it is empty.
    float aspect(Vec2 screenSize) const;
    /// Whether any part of the convex volume spanned by the points lies in the view volume.
    /// Conservative (never hides what is in view).
    bool sees(const std::array<Vec3, 8>& corners, Vec2 screenSize) const;
    /// A quick look at a ball round such a volume: Out when sees() must say no, In when it
    /// must say yes, Unsure when only the corners can tell (within a margin far wider than
    /// rounding of a plane of the view volume).
    enum class Ball { Out, In, Unsure };
    Ball seesBall(Vec3 centre, float radius, Vec2 screenSize) const;
    /// A world point in screen pixels (x, y) and distance along the view (z); z <= 0 behind.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;

    ~Camera() override;

protected:
    /// Active cameras list themselves with the world, so visibility tests need not search.
    void onActivation(bool active) override;

private:
    /// What the view volume tests need of the camera's pose and shape.
    struct View {
        Quat toCam;
        Vec3 eye;
        float aspect, tx, ty, slantX, slantY, eyeLength;
    };
    /// Worked out again only when the camera's transforms, its fields or the screen changed.
    const View& view(Vec2 screenSize) const;
    Vec3 toView(Vec3 world) const;

    mutable View view_{};
    mutable PoseStamp viewStamp_;
    mutable float viewKey_[9] = {};
};

}  // namespace tw
