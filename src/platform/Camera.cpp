#include "platform/Camera.h"

#include <cmath>
#include <cstring>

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

const Camera::View& Camera::view(Vec2 screen) const {
    // Floating bodies ask every physics step, and the camera mostly stands still between;
    // the fields are compared by their bits, so what is kept is what would be worked out.
    const float key[] = {fieldOfView, orthographicSize, rect.x, rect.y, rect.width, rect.height, screen.x, screen.y,
                         orthographic ? 1.0f : 0.0f};
    static_assert(sizeof(key) == sizeof(viewKey_));
    const Transform& t = gameObject()->transform();
    if (viewStamp_.holds(t) && std::memcmp(key, viewKey_, sizeof(key)) == 0) return view_;
    // One walk up the parents for the pose: the same values as rotation() and position().
    const WorldPose pose = t.worldPose();
    View& v = view_;
    v.toCam = pose.rotation.inverse();
    v.eye = pose.position;
    v.eyeLength = v.eye.length();
    v.aspect = aspect(screen);
    v.ty = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    v.tx = v.ty * v.aspect;
    // The side planes x > z·tx and y > z·ty have normals (1, 0, −tx) and (0, 1, −ty).
    v.slantX = std::sqrt(1 + v.tx * v.tx);
    v.slantY = std::sqrt(1 + v.ty * v.ty);
    viewStamp_.take(t);
    std::memcpy(viewKey_, key, sizeof(key));
    return v;
}

bool Camera::sees(const std::array<Vec3, 8>& corners, Vec2 screen) const {
    const View& view = this->view(screen);
    const float asp = view.aspect;
    if (asp <= 0 || farClipPlane <= nearClipPlane) return false;
    // The camera's pose once for all eight corners; the same arithmetic as toView.
    std::array<Vec3, 8> v;
    for (size_t i = 0; i < 8; ++i) v[i] = view.toCam * (corners[i] - view.eye);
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
    const float ty = view.ty, tx = view.tx;
    if (allOutside([&](Vec3 p) { return p.x > p.z * tx; }) || allOutside([&](Vec3 p) { return p.x < -p.z * tx; })) return false;
    if (allOutside([&](Vec3 p) { return p.y > p.z * ty; }) || allOutside([&](Vec3 p) { return p.y < -p.z * ty; })) return false;
    return true;
}

Camera::Ball Camera::seesBall(Vec3 centre, float radius, Vec2 screen) const {
    const View& view = this->view(screen);
    const float asp = view.aspect;
    if (asp <= 0 || farClipPlane <= nearClipPlane) return Ball::Out;  // what sees() answers too
    const Vec3 c = view.toCam * (centre - view.eye);
    // The corners come from other arithmetic than this centre: the margin covers their
    // rounding (a few units in the last place of the world coordinates) a hundred times over,
    // so a ball clear of a plane by it has every corner on its side.
    const float margin = 1e-4f * (centre.length() + view.eyeLength + c.length() + radius + 1);
    // Per plane, the signed distance of the centre beyond it (outside positive), how far the
    // ball reaches and how steeply the distance grows: all outside one plane means Out. The
    // corners pair up about the centre, so some corner is at least as far inside each plane
    // as the centre is: the centre inside every plane means In.
    bool inside = true;
    auto plane = [&](float beyond, float reach, float slant) {
        const float m = margin * slant;
        if (beyond > reach + m) return true;
        if (!(beyond < -m)) inside = false;
        return false;
    };
    if (plane(nearClipPlane - c.z, radius, 1) || plane(c.z - farClipPlane, radius, 1)) return Ball::Out;
    if (orthographic) {
        const float hy = orthographicSize, hx = orthographicSize * asp;
        if (plane(c.x - hx, radius, 1) || plane(-hx - c.x, radius, 1) || plane(c.y - hy, radius, 1) ||
            plane(-hy - c.y, radius, 1))
            return Ball::Out;
    } else {
        const float tx = view.tx, ty = view.ty, sx = view.slantX, sy = view.slantY;
        const float rx = radius * sx, ry = radius * sy;
        if (plane(c.x - c.z * tx, rx, sx) || plane(-c.z * tx - c.x, rx, sx) || plane(c.y - c.z * ty, ry, sy) ||
            plane(-c.z * ty - c.y, ry, sy))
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
