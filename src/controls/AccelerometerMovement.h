#pragma once
// The tilt reader: low-pass filters the device acceleration into a steering-like value in
// -1 ... 1 and, when it has a skin, shows the raw and filtered readings on screen.
#include <string>

#include "platform/Behaviour.h"

class AccelerometerMovement : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    float accel_y_zero = 0;  ///< the reading taken as level
    bool isFliped = false;   ///< inverts the returned value
    std::string sking;       ///< GUI skin of the readout; empty means no readout

    // --- set when the object is created (OnStart) ---------------------------------------
    float sensitiveness = 0;                ///< gain, 1
    float AccelerometerUpdateInterval = 0;  ///< seconds, 1/60
    float LowPassKernelWidthInSeconds = 0;  ///< seconds, 1

    std::string_view typeName() const override { return "AccelerometerMovement"; }
    void fields(tw::FieldReader& f) override;
    void onCreated() override;
    void onGui() override;

    void OnStart();
    /// Advances the filter one step and returns the tilt value, -1 ... 1 (negated when flipped).
    float GetAccelerometerInput();
    /// Advances the filter one step and returns the new filter state.
    virtual tw::Vec3 LowPassFilterAccelerometer();

    tw::Vec3 filterState() const { return lowPassValue; }
    float filterFactor() const { return LowPassFilterFactor; }
    float lastInput() const { return accel; }

private:
    float LowPassFilterFactor = 0;
    tw::Vec3 lowPassValue{};
    float accel = 0;
};
