#pragma once
// A prop without physics that rides the water: every frame it sits `buoyancy` metres above
// the surface under it. While the ocean forbids queries it stays where it was.
#include "platform/Behaviour.h"
#include "platform/Ocean.h"

class Boyant : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------
    float buoyancy = 0;  ///< height above the water surface, metres

    // --- run-time state ---------------------------------------------------------------
    bool hasChoppy = false;
    tw::Vec3 oldPos{};
    tw::Ocean* ocean = nullptr;

    std::string_view typeName() const override { return "Boyant"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;
};
