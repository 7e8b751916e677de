/*
 * While enabled, routes each incoming control command to the throttle, the steering or the device
 * tilt.
 */
#include "controls/ControlApplier.h"

#include "controls/SteeringWheel.h"
#include "controls/ThrottleControl.h"
#include "platform/World.h"

void ControlApplier::onEnabled() {
    tw::World* w = &world();
    // The handler captures the world, not this component, so applying a command reads no member.
    input().setCommandHandler([w](const tw::ControlCommand& c) { apply(*w, c); });
}

void ControlApplier::onDisabled() { input().setCommandHandler(nullptr); }

void ControlApplier::apply(tw::World& w, const tw::ControlCommand& c) {
    using K = tw::ControlCommand::Kind;
    switch (c.kind) {
        case K::Throttle:
            ThrottleControl::setThrottle(w, c.value);
            break;
        case K::Steer:
            // The value is a share of full lock: 0.5 with a maxAngle of 90 holds the wheel at 45°.
            if (SteeringWheel* wheel = SteeringWheel::current()) wheel->hold(c.value * wheel->maxAngle);
            else w.input().setAxis("Horizontal", c.value);
            break;
        case K::Release:
            // A released wheel turns back over the following frames, while the axis is set to 0 at
            // once.
            if (SteeringWheel* wheel = SteeringWheel::current()) wheel->release();
            else w.input().setAxis("Horizontal", 0);
            break;
        case K::Tilt:
            w.input().setAcceleration(c.tilt);
            break;
    }
}
