#pragma once
// Binds the cabin overlay's canvas to the cabin camera, so the overlay lays out over that
// camera's view.
#include "platform/Behaviour.h"

class CabinCanvasManager : public tw::Behaviour {
public:
    tw::Ref<tw::GameObject> cabin_cams;  ///< the object named "CabinCam", found before the first frame

    std::string_view typeName() const override { return "CabinCanvasManager"; }
    void onStart() override;
};
