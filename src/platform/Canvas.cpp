/*
 * Reads a canvas's settings and answers what laying it out needs: screenArea gives the pixel
 * rectangle it covers, and scaleFactor turns a size in pixels into pixels per canvas unit.
 */
#include "platform/Canvas.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/FieldReader.h"

namespace tw {

void Canvas::fields(FieldReader& f) {
    if (const Value* m = f.get("renderMode")) {
        const std::string& s = m->asString();
        // An unknown mode name leaves renderMode as it was.
        if (s == "overlay") renderMode = RenderMode::Overlay;
        else if (s == "camera") renderMode = RenderMode::Camera;
        else if (s == "world") renderMode = RenderMode::World;
    }
    f.field("worldCamera", worldCamera);
    f.field("sortOrder", sortOrder);
    f.field("referenceResolution", referenceResolution);
    f.field("matchWidthOrHeight", matchWidthOrHeight);
    if (const Value* m = f.get("screenMatchMode")) shrinkToFit = m->asString() == "shrink";
    f.field("planeDistance", planeDistance);
}

void Canvas::dump(Value::Object& out) const {
    const char* mode = renderMode == RenderMode::Overlay ? "overlay" : renderMode == RenderMode::Camera ? "camera" : "world";
    out.emplace_back("renderMode", mode);
    out.emplace_back("sortOrder", sortOrder);
}

float Canvas::scaleFactor(Vec2 area) const {
    // An empty area or reference gives 1, which keeps zero out of the divisions and logarithms
    // below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || area.x <= 0 || area.y <= 0) return 1;
    if (shrinkToFit) return std::min(area.x / referenceResolution.x, area.y / referenceResolution.y);
    const float lw = std::log2(area.x / referenceResolution.x), lh = std::log2(area.y / referenceResolution.y);
    // Blending the logarithms makes doubling and halving cancel out. A 3840x1080 area against
    // 1920x1080 has logs 1 and 0; at 0.5 that gives 2^0.5, about 1.41, where a plain average would
    // give 1.5.
    return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

bool Canvas::screenArea(Vec2 screen, Rect& out) const {
    if (renderMode == RenderMode::World) return false;
    if (renderMode == RenderMode::Camera && worldCamera) {
        // Returns before out is written, so the caller must check the result first.
        if (!worldCamera->isActiveAndEnabled()) return false;
        out = worldCamera->pixelRect(screen);
        return out.width > 0 && out.height > 0;
    }
    out = {0, 0, screen.x, screen.y};
    return true;
}

}  // namespace tw
