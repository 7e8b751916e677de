#include "controls/AccelerometerMovement.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/FieldReader.h"
#include "platform/Input.h"
#include "platform/World.h"

void AccelerometerMovement::fields(tw::FieldReader& f) {
    f.field("accel_y_zero", accel_y_zero);
    f.field("isFliped", isFliped);
    f.field("sking", sking);
}

void AccelerometerMovement::onCreated() {
    OnStart();
    // Seeded with the tilt at creation so the first readings do not sweep in from zero.
    lowPassValue = input().acceleration();
    LowPassFilterFactor = AccelerometerUpdateInterval / LowPassKernelWidthInSeconds;
}

void AccelerometerMovement::OnStart() {
    AccelerometerUpdateInterval = 0.01666667f;
    sensitiveness = 1;
    LowPassKernelWidthInSeconds = 1;
    lowPassValue = {0, 0, 0};
}

tw::Vec3 AccelerometerMovement::LowPassFilterAccelerometer() {
    lowPassValue = tw::lerp(lowPassValue, input().acceleration(), LowPassFilterFactor);
    return lowPassValue;
}

float AccelerometerMovement::GetAccelerometerInput() {
    tw::Vec3 f = LowPassFilterAccelerometer();
    float v = std::clamp(accel_y_zero - f.y * sensitiveness, -1.0f, 1.0f);
    if (isFliped) v = -v;
    accel = v;
    return v;
}

namespace {
// Shortest text that reads back as the same float: "0.5", "-0.98", "1e-05".
std::string decimal(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}
}  // namespace

void AccelerometerMovement::onGui() {
    if (sking.empty()) return;
    const float width = input().screenSize().x;
    world().gui().label({0, 10, width, 70}, "acceleration X is " + decimal(input().acceleration().x), sking);
    // Drawing the smoothed value steps the filter: once per GUI pass.
    world().gui().label({0, 50, width, 40}, "Smooth acce X is " + decimal(GetAccelerometerInput()), sking);
}
