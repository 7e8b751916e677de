#pragma once
// The root of a UI tree. Its elements (Image, Text, ScrollBar on child objects) are laid out
// in canvas units against a reference resolution and scaled to the screen, or to the pixel
// rectangle of `worldCamera` in camera mode. Canvases draw in sort order (higher on top),
// camera-mode ones below overlays; UiLayout does the placing and the hit test.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tw {

class Camera;

class Canvas final : public Component {
public:
    enum class RenderMode {
        Overlay,  ///< over the whole screen, on top of every camera
        Camera,   ///< over `worldCamera`'s viewport; like an overlay without a camera
        World,    ///< placed in the scene; drawn by the cameras, not hit-tested
    };

    std::string_view typeName() const override { return "Canvas"; }
    /// {"renderMode": "overlay" | "camera" | "world", "worldCamera": "@CabinCam",
    ///  "sortOrder": 0, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
    ///  "screenMatchMode": "match" | "shrink"}
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    RenderMode renderMode = RenderMode::Overlay;
    Ref<Camera> worldCamera;
    int sortOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    /// 0 scales with the width, 1 with the height, between: a blend in log space.
    float matchWidthOrHeight = 0.5f;
    /// Scales so the whole reference resolution fits on any screen shape (the canvas is then
    /// at least that large in both directions; anchored parts move out to the edges), instead
    /// of matching width or height. {"screenMatchMode": "shrink"}; "match" is the default.
    bool shrinkToFit = false;
    float planeDistance = 100;  ///< camera mode: how far in front of the camera it is drawn

    /// Screen pixels per canvas unit for an area of that size.
    float scaleFactor(Vec2 areaPixels) const;
    /// Where on the screen it lays out (pixels, origin bottom left); empty when it is not
    /// drawn (world mode, or its camera is switched off).
    bool screenArea(Vec2 screenSize, Rect& out) const;
};

}  // namespace tw
