/*
 * Works out what a renderer draws and whether a camera sees it. Material choice runs through
 * drawMaterial(), where an own copy hides the shared one. Geometry starts from the local box:
 * worldCorners() poses it, and bounds() and isVisible() build on those corners. isVisible() tries
 * a cheap ball test per camera before it needs them.
 */
#include "platform/Renderer.h"

#include <optional>

#include "platform/Camera.h"
#include "platform/FieldReader.h"
#include "platform/World.h"

namespace tw {

void Renderer::fields(FieldReader& f) {
    f.field("mesh", mesh);
    f.field("size", size);
    f.field("center", center);
    f.field("color", color);
    if (const Value* m = f.get("material")) {
        Material* mat = nullptr;
        // mat stays null if the assignment sets nothing, and the call below then clears the shared
        // material. Without the key, the materials are left alone.
        f.assign(*m, mat);
        setSharedMaterial(mat);
    }
}

void Renderer::dump(Value::Object& out) const {
    out.emplace_back("mesh", mesh);
    out.emplace_back("visible", isVisible());
    if (const Material* m = drawMaterial()) out.emplace_back("material", m->dump());
}

void Renderer::setSharedMaterial(Material* m) {
    shared_ = m;
    // The own copy was made from the previous material and would go on hiding the new one.
    own_.reset();
}

Material* Renderer::material() {
    if (!own_) own_ = shared_ ? shared_->clone() : std::make_unique<Material>(gameObject()->name() + " (Instance)");
    return own_.get();
}

const Material* Renderer::drawMaterial() const { return own_ ? own_.get() : shared_.get(); }

Color Renderer::drawColor() const {
    const Material* m = drawMaterial();
    Color c = m ? m->mainColor() : Color::white();
    return {color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a};
}

std::array<Vec3, 8> Renderer::worldCorners() const {
    const WorldPose pose = gameObject()->transform().worldPose();
    std::array<Vec3, 8> out;
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z. With size (2, 4, 6) and center 0, i =
        // 5 gives (1, -2, 3).
        Vec3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y), center.z + ((i & 4) ? h.z : -h.z)};
        out[static_cast<size_t>(i)] = pose.point(local);
    }
    return out;
}

Bounds Renderer::bounds() const {
    auto c = worldCorners();
    // Starting from a real corner keeps the origin out of the box when the object is far from it.
    Vec3 lo = c[0], hi = c[0];
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    World& w = world();
    const Vec2 screen = w.input().screenSize();
    const int layer = gameObject()->layer();
    // A ball round the box answers for most cameras; the corners only where it cannot.
    const WorldPose pose = gameObject()->transform().worldPose();
    const Vec3 centre = pose.point(center);
    // Half the scaled diagonal, so the ball encloses the box at any rotation: size (2, 4, 4) at
    // scale 1 gives 3.
    const float radius = tw::scale(pose.scale, size * 0.5f).length();
    std::optional<std::array<Vec3, 8>> corners;
    for (const Camera* cam : w.activeCameras()) {
        if (cam->gameObject()->isDestroyed() || !cam->drawsLayer(layer)) continue;
        const Camera::Ball ball = cam->seesBall(centre, radius, screen);
        if (ball == Camera::Ball::In) return true;
        if (ball == Camera::Ball::Out) continue;
        // Computed at most once per call, then shared by the remaining undecided cameras.
        if (!corners) corners = worldCorners();
        if (cam->sees(*corners, screen)) return true;
    }
    return false;
}

}  // namespace tw
