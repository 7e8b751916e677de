#include "controls/Orbit.h"

#include <cmath>

#include "controls/CameraHud.h"
#include "platform/FieldReader.h"
#include "platform/World.h"

void Orbit::fields(tw::FieldReader& f) {
    f.field("height", height);
    f.field("distance", distance);
    f.field("damp_height", damp_height);
    f.field("damp_rotation", damp_rotation);
    f.field("rot_offset", rot_offset);
}

void Orbit::onStart() {
    instance = this;
    height = 3.5f;
    distance = 10;
    damp_height = 10;
    damp_rotation = 3;
    // Looked up once: the anchors ride on the ship, so they move without being searched again.
    // The player's ship first: other ships built from the same templates carry them too.
    tw::GameObject* ship = world().findWithTag("Player");
    auto anchor = [&](std::string_view name) {
        tw::GameObject* g = ship ? ship->findChild(name) : nullptr;
        return g ? g : find(name);
    };
    startPos = anchor("CamPos");
    sidePos = anchor("SidePos");
    player = startPos;
}

float Orbit::lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return a + d * tw::clamp01(t);
}

void Orbit::onLateUpdate() {
    if (!player) return;
    CameraHud* hud = CameraHud::current.get();
    const int view = hud ? hud->camCount : 0;
    const bool side = view == 1 || view == 2;
    tw::GameObject* anchor = side ? sidePos.get() : startPos.get();
    rot_offset.y = side ? kSideYawOffset : 0;
    // A view whose anchor is missing leaves the camera where it is, and the other view
    // still works when the player switches back.
    if (!anchor) return;
    player = anchor;

    // The anchor rides on the ship, deep in its hierarchy: its pose is worked out once.
    const tw::WorldPose a = anchor->transform().worldPose();
    tw::Transform& me = transform();
    const float dt = time().deltaTime;
    const float wantedYaw = a.rotation.eulerY() - rot_offset.y;
    const float wantedHeight = a.position.y + height;
    const float yaw = lerpAngle(me.rotation().eulerY(), wantedYaw, damp_rotation * dt);
    const float y = tw::lerp(me.position().y, wantedHeight, tw::clamp01(damp_height * dt));

    tw::Vec3 pos = a.position + tw::Quat::euler(0, yaw, 0) * tw::Vec3{0, 0, -distance};
    pos.y = y;
    me.setPosition(pos);
    me.lookAt(a.position);
}
