#pragma once
// An on-screen joystick knob: follows the finger within MovementRange pixels of its rest
// position and publishes the normalised offset in the class-wide `delta`. It writes no
// virtual axis; whoever wants the stick reads JoystickMobile::delta.
#include <string>

#include "platform/Behaviour.h"

class JoystickMobile : public tw::Behaviour {
public:
    enum class AxisOption : int { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    // --- set-up (scene) -------------------------------------------------------------
    int MovementRange = 100;  ///< largest knob offset per axis, screen pixels; replaced by width / 8 when enabled
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    /// Optional: the track drawn under the knob, sized at start to the knob's travel.
    tw::GameObject* well = nullptr;

    // --- class-wide -------------------------------------------------------------------
    /// The published offset, each component in -1 ... 1; the last joystick touched sets it.
    static inline tw::Vec2 delta{0, 0};

    std::string_view typeName() const override { return "JoystickMobile"; }
    void fields(tw::FieldReader& f) override;
    void onEnabled() override;
    void onStart() override;
    void onPointerDown(const tw::PointerEvent& e) override;
    void onPointerDrag(const tw::PointerEvent& e) override;
    void onPointerUp(const tw::PointerEvent& e) override;

    /// Shows a steering of -1 (left) ... 1 (right) by the knob's place while no finger holds
    /// it (keys or a tilt steering); `delta` is left alone, so it does not count as held.
    void show(float steering);
    bool held() const { return held_; }

    tw::Vec3 startPos() const { return m_StartPos; }
    bool useX() const { return m_UseX; }
    bool useY() const { return m_UseY; }

private:
    void UpdateVirtualAxes(tw::Vec3 value);
    /// A pointer position in the units of the knob's position (screen pixels off a canvas).
    tw::Vec2 knobSpace(tw::Vec2 p) const;

    tw::Vec3 m_StartPos{};  // the knob's rest position, taken before the first frame
    bool m_UseX = false;
    bool m_UseY = false;
    bool started_ = false;
    bool held_ = false;  // a finger is down on the knob
};
