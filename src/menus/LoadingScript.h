#pragma once
// The loading screen between level selection and level: a timed bar, a truck that drives
// across it, and the level request once the truck passes 90 %.
#include "platform/Behaviour.h"

namespace tw { class Text; }

class LoadingScript : public tw::Behaviour {
public:
    tw::GameObject* fillBar = nullptr;        ///< carries the bar's Image
    tw::GameObject* truck = nullptr;
    tw::Text* loadingPercentage = nullptr;

    int temp = 0;             ///< the bar's whole percentage
    int temp1 = 0;            ///< the truck's whole percentage
    float tempTruckPos = 0;   ///< the truck's start offset
    bool onlyOnce = false;    ///< latch for the scene request

    std::string_view typeName() const override { return "LoadingScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    void loaderFilling(float newValue);
    void truckRunning(float newValue);
};
