#pragma once
// Tints the sky material by the pitch of its camera: brighter as the camera tilts from
// level, dark once it looks above the horizon.
#include "platform/Behaviour.h"

namespace tw { class Material; }

class mainCam : public tw::Behaviour {
public:
    tw::Material* _sky = nullptr;  ///< the sky material; its "_Tint" colour is set
    /// The current brightness factor, 0 … 1. It starts at the white the sky gets at start, so a
    /// camera that is exactly level keeps that white instead of turning it black.
    float xFactor = 1;
    bool isNight = false;          ///< dark sky; recomputed every frame

    std::string_view typeName() const override { return "mainCam"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;
};
