#pragma once
// Tints the sky material by the pitch of its camera: brighter as the camera tilts from
// level, dark once it looks above the horizon.
#include "platform/Behaviour.h"

namespace tw { class Material; }

class mainCam : public tw::Behaviour {
public:
    tw::Material* _sky = nullptr;  ///< the sky material; its "_Tint" colour is set
    float xFactor = 0;             ///< the current brightness factor, 0 … 1
    bool isNight = false;          ///< dark sky; recomputed every frame

    std::string_view typeName() const override { return "mainCam"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;
};
