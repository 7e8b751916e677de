#pragma once
// Shows its object on the ship's binnacle display with a marker image, from its start until
// it is destroyed.
#include "platform/Behaviour.h"

namespace tw { class Image; }

class BinnacleTrackedObjectScript : public tw::Behaviour {
public:
    tw::Image* radarMarkerImage = nullptr;  ///< the marker the display draws for this object

    std::string_view typeName() const override { return "BinnacleTrackedObjectScript"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onDestroyed() override;
};
