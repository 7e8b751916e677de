#include "controls/JoystickMobile.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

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
    f.field("well", well);
}

void JoystickMobile::onEnabled() {
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    // The range follows the screen so the stick feels the same on every phone.
    MovementRange = static_cast<int>(input().screenSize().x) / 8;
}

void JoystickMobile::onStart() {
    m_StartPos = transform().position();
    started_ = true;
    // The track spans the knob's whole travel, whatever the screen made the range.
    auto* knob = gameObject()->getComponent<tw::Image>();
    auto* track = well ? well->getComponent<tw::Image>() : nullptr;
    if (knob && track) {
        if (m_UseX) track->size.x = 2 * static_cast<float>(MovementRange) + knob->size.x;
        if (m_UseY) track->size.y = 2 * static_cast<float>(MovementRange) + knob->size.y;
    }
}

void JoystickMobile::show(float steering) {
    if (!started_ || held_ || !m_UseX) return;
    const float range = static_cast<float>(MovementRange);
    transform().setPosition(m_StartPos + tw::Vec3{std::clamp(steering, -1.0f, 1.0f) * range, 0, 0});
}

void JoystickMobile::onPointerDown(const tw::PointerEvent&) {
    held_ = true;
    transform().setPosition(m_StartPos);  // from where a shown steering had put it
}

tw::Vec2 JoystickMobile::knobSpace(tw::Vec2 p) const {
    // On a canvas the knob's position is in canvas units while the pointer is in screen
    // pixels; they only agree at the reference resolution. Measure the finger from where the
    // rest position is drawn, in canvas units.
    const auto* image = gameObject()->getComponent<tw::Image>();
    const auto r = tw::UiLayout::screenRect(gameObject(), world().input().screenSize());
    if (!image || !r || !(image->size.x > 0) || !(r->width > 0)) return p;
    const float pixelsPerUnit = r->width / image->size.x;
    const tw::Vec3 at = transform().position();
    const tw::Vec2 restOnScreen{r->x + r->width * 0.5f - (at.x - m_StartPos.x) * pixelsPerUnit,
                                r->y + r->height * 0.5f - (at.y - m_StartPos.y) * pixelsPerUnit};
    return {m_StartPos.x + (p.x - restOnScreen.x) / pixelsPerUnit, m_StartPos.y + (p.y - restOnScreen.y) / pixelsPerUnit};
}

void JoystickMobile::onPointerDrag(const tw::PointerEvent& e) {
    tw::Vec3 offset{0, 0, 0};
    const float range = static_cast<float>(MovementRange);
    const tw::Vec2 p = knobSpace(e.position);
    // Whole pixels only: a finger that has not moved a full pixel leaves the knob at rest.
    if (m_UseX) offset.x = std::clamp(std::trunc(p.x - m_StartPos.x), -range, range);
    if (m_UseY) offset.y = std::clamp(std::trunc(p.y - m_StartPos.y), -range, range);
    transform().setPosition(m_StartPos + offset);
    UpdateVirtualAxes(transform().position());
}

void JoystickMobile::onPointerUp(const tw::PointerEvent&) {
    held_ = false;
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
