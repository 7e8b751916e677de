#include "controls/JoystickMobile.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldReader.h"
#include "platform/Input.h"

void JoystickMobile::fields(tw::FieldReader& f) {
    f.field("MovementRange", MovementRange);
    // By value (0, 1, 2) or by name ("Both", "OnlyHorizontal", "OnlyVertical").
    if (const tw::Value* v = f.get("axesToUse")) {
        if (!v->isString()) f.assign(*v, axesToUse);
        else if (v->asString() == "Both") axesToUse = AxisOption::Both;
        else if (v->asString() == "OnlyHorizontal") axesToUse = AxisOption::OnlyHorizontal;
        else if (v->asString() == "OnlyVertical") axesToUse = AxisOption::OnlyVertical;
    }
    f.field("horizontalAxisName", horizontalAxisName);
    f.field("verticalAxisName", verticalAxisName);
}

void JoystickMobile::onEnabled() {
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    // The range follows the screen so the stick feels the same on every phone.
    MovementRange = static_cast<int>(input().screenSize().x) / 8;
}

void JoystickMobile::onStart() { m_StartPos = transform().position(); }

void JoystickMobile::onPointerDown(const tw::PointerEvent&) {}

void JoystickMobile::onPointerDrag(const tw::PointerEvent& e) {
    tw::Vec3 offset{0, 0, 0};
    const float range = static_cast<float>(MovementRange);
    // Whole pixels only: a finger that has not moved a full pixel leaves the knob at rest.
    if (m_UseX) offset.x = std::clamp(std::trunc(e.position.x - m_StartPos.x), -range, range);
    if (m_UseY) offset.y = std::clamp(std::trunc(e.position.y - m_StartPos.y), -range, range);
    transform().setPosition(m_StartPos + offset);
    UpdateVirtualAxes(transform().position());
}

void JoystickMobile::onPointerUp(const tw::PointerEvent&) {
    transform().setPosition(m_StartPos);
    UpdateVirtualAxes(m_StartPos);
}

void JoystickMobile::UpdateVirtualAxes(tw::Vec3 value) {
    tw::Vec2 d{m_StartPos.x - value.x, m_StartPos.y - value.y};
    d.y = -d.y;
    // A zero range (a screen narrower than 8 pixels) would divide by zero; keep the stick at rest.
    const float range = static_cast<float>(MovementRange);
    delta = MovementRange != 0 ? tw::Vec2{d.x / range, d.y / range} : tw::Vec2{0, 0};
}
