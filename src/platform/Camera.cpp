#include "platform/Camera.h"

#include <cmath>

#include "platform/FieldReader.h"
#include "platform/World.h"

namespace tw {

namespace {
int maskFromData(const Value& v, const World& w, int def) {
    if (v.isNumber()) return v.asInt(def);
    if (v.isString()) {
        if (v.asString() == "Everything") return Camera::kEverything;
        if (v.asString() == "Nothing") return 0;
        return 1 << w.layerByName(v.asString());
    }
    int mask = 0;
    if (v.isArray()) {
        for (const auto& n : v.asArray()) mask |= 1 << w.layerByName(n.asString());
        return mask;
    }
    if (const Value* except = v.find("except")) {
        mask = Camera::kEverything;
        for (const auto& n : except->asArray()) mask &= ~(1 << w.layerByName(n.asString()));
        return mask;
    }
    return def;
}
}  // namespace

void Camera::fields(FieldReader& f) {
    f.field("fieldOfView", fieldOfView);
    f.field("nearClipPlane", nearClipPlane);
    f.field("farClipPlane", farClipPlane);
    f.field("rect", rect);
    f.field("depth", depth);
    f.field("clearColor", clearColor);
    f.field("orthographic", orthographic);
    f.field("orthographicSize", orthographicSize);
    if (const Value* m = f.get("cullingMask")) cullingMask = maskFromData(*m, world(), cullingMask);
}

void Camera::dump(Value::Object& out) const {
    out.emplace_back("rect", Value::Array{rect.x, rect.y, rect.width, rect.height});
    out.emplace_back("depth", depth);
    Value::Array layers;
    for (int i = 0; i < 32; ++i)
        if (drawsLayer(i) && !world().layerName(i).empty()) layers.emplace_back(std::string(world().layerName(i)));
    out.emplace_back("layers", Value(std::move(layers)));
}

bool Camera::drawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u);
}

void Camera::setCullingLayers(const std::vector<std::string>& names) {
    cullingMask = 0;
    for (const auto& n : names) cullingMask |= 1 << world().layerByName(n);
}

Rect Camera::pixelRect(Vec2 screen) const {
    // Clipped to the screen, as the radar's rectangle reaches past the right edge.
    float x0 = clamp01(rect.x), x1 = clamp01(rect.x + rect.width);
    float y0 = clamp01(rect.y), y1 = clamp01(rect.y + rect.height);
    return {x0 * screen.x, y0 * screen.y, std::max(0.0f, x1 - x0) * screen.x, std::max(0.0f, y1 - y0) * screen.y};
}

float Camera::aspect(Vec2 screen) const {
    Rect r = pixelRect(screen);
    return r.width > 0 && r.height > 0 ? r.width / r.height : 0;
}

Vec3 Camera::toView(Vec3 world) const {
    const Transform& t = gameObject()->transform();
    return t.rotation().inverse() * (world - t.position());
}

bool Camera::sees(const std::array<Vec3, 8>& corners, Vec2 screen) const {
    const float asp = aspect(screen);
    if (asp <= 0 || farClipPlane <= nearClipPlane) return false;
    // The camera's pose once for all eight corners; the same arithmetic as toView.
    // One walk up the parents for both: the same values as rotation() and position().
    const WorldPose pose = gameObject()->transform().worldPose();
    const Quat toCam = pose.rotation.inverse();
    const Vec3 eye = pose.position;
    std::array<Vec3, 8> v;
    for (size_t i = 0; i < 8; ++i) v[i] = toCam * (corners[i] - eye);
    // The volume is out of view when all its points lie outside one of the six planes.
    auto allOutside = [&](auto outside) {
        for (const Vec3& p : v)
            if (!outside(p)) return false;
        return true;
    };
    if (allOutside([&](Vec3 p) { return p.z < nearClipPlane; })) return false;
    if (allOutside([&](Vec3 p) { return p.z > farClipPlane; })) return false;
    if (orthographic) {
        const float hy = orthographicSize, hx = orthographicSize * asp;
        if (allOutside([&](Vec3 p) { return p.x > hx; }) || allOutside([&](Vec3 p) { return p.x < -hx; })) return false;
        if (allOutside([&](Vec3 p) { return p.y > hy; }) || allOutside([&](Vec3 p) { return p.y < -hy; })) return false;
        return true;
    }
    const float ty = std::tan(fieldOfView * 0.5f * kDeg2Rad), tx = ty * asp;
    if (allOutside([&](Vec3 p) { return p.x > p.z * tx; }) || allOutside([&](Vec3 p) { return p.x < -p.z * tx; })) return false;
    if (allOutside([&](Vec3 p) { return p.y > p.z * ty; }) || allOutside([&](Vec3 p) { return p.y < -p.z * ty; })) return false;
    return true;
}

Camera::Ball Camera::seesBall(Vec3 centre, float radius, Vec2 screen) const {
    const float asp = aspect(screen);
    if (asp <= 0 || farClipPlane <= nearClipPlane) return Ball::Out;  // what sees() answers too
    const WorldPose pose = gameObject()->transform().worldPose();
    const Vec3 c = pose.rotation.inverse() * (centre - pose.position);
    // The corners come from other arithmetic than this centre: the margin covers their
    // rounding (a few units in the last place of the world coordinates) a hundred times over,
    // so a ball clear of a plane by it has every corner on its side.
    const float margin = 1e-4f * (centre.length() + pose.position.length() + c.length() + radius + 1);
    // Per plane, the signed distance of the centre beyond it (outside positive) and how far
    // the ball reaches: all outside one plane means Out; inside every plane means In.
    bool inside = true;
    auto plane = [&](float beyond, float reach) {
        if (beyond > reach + margin) return true;
        if (!(beyond < -(reach + margin))) inside = false;
        return false;
    };
    if (plane(nearClipPlane - c.z, radius) || plane(c.z - farClipPlane, radius)) return Ball::Out;
    if (orthographic) {
        const float hy = orthographicSize, hx = orthographicSize * asp;
        if (plane(c.x - hx, radius) || plane(-hx - c.x, radius) || plane(c.y - hy, radius) || plane(-hy - c.y, radius))
            return Ball::Out;
    } else {
        // x > z·tx, scaled: the plane's normal is (1, 0, −tx) long √(1 + tx²).
        const float ty = std::tan(fieldOfView * 0.5f * kDeg2Rad), tx = ty * asp;
        const float rx = radius * std::sqrt(1 + tx * tx), ry = radius * std::sqrt(1 + ty * ty);
        if (plane(c.x - c.z * tx, rx) || plane(-c.z * tx - c.x, rx) || plane(c.y - c.z * ty, ry) || plane(-c.z * ty - c.y, ry))
            return Ball::Out;
    }
    return inside ? Ball::In : Ball::Unsure;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    Rect r = pixelRect(screen);
    const float asp = aspect(screen);
    Vec3 p = toView(world);
    if (asp <= 0) return {r.x, r.y, p.z};
    float nx, ny;  // -1 ... 1 across the viewport
    if (orthographic) {
        nx = p.x / (orthographicSize * asp);
        ny = p.y / orthographicSize;
    } else {
        const float ty = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        const float z = std::fabs(p.z) > 1e-6f ? p.z : 1e-6f;
        nx = p.x / (z * ty * asp);
        ny = p.y / (z * ty);
    }
    return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height, p.z};
}

Camera::~Camera() {
    if (gameObject()) world().setCameraActive(this, false);
}

void Camera::onActivation(bool active) { world().setCameraActive(this, active); }

}  // namespace tw
