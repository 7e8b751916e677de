#pragma once
// Moves `Moveobj` to `Movevalue` on one (world) axis over `Timetofinish` seconds
// (easeInExpo) when a wheel ("front wheel", "rear wheel") enters the trigger.
// Scene data: {"type": "Moveto", "Moveobj": "@Door", "Moveaxis": "y", "Timetofinish": 1, "Movevalue": 12}
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Moveto : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Moveto"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> Moveobj;
    std::string Moveaxis;
    float Timetofinish = 0;
    float Movevalue = 0;
};
