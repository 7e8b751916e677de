#pragma once
// The ship shop's camera: eases to the pose of the ship shown and keeps following it.
#include <vector>

#include "platform/Behaviour.h"

class upgradeCameraScript : public tw::Behaviour {
public:
    static inline tw::Ref<upgradeCameraScript> instance;  ///< registered at start

    std::vector<tw::GameObject*> camPos = std::vector<tw::GameObject*>(5);  ///< one pose per ship
    int camIndex = 0;  ///< the pose followed

    std::string_view typeName() const override { return "upgradeCameraScript"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;
};
