#pragma once
// A caption that belongs to another element's picture: its own image and text show exactly
// while that element's image does. Hiding a button's image then hides its caption with it,
// and showing the image again brings the caption back (the first level's horn, whose image
// the tutorial switches on its own).
// Scene data: {"type": "ShownWithImage", "image": "@HornButton"}
#include "platform/Behaviour.h"

namespace tw { class Image; }

class ShownWithImage : public tw::Behaviour {
public:
    tw::Image* image = nullptr;  ///< the picture this caption belongs to

    std::string_view typeName() const override { return "ShownWithImage"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    /// After the frame's timed calls, so a change of the image shows in the same frame.
    void onLateUpdate() override;

private:
    void follow();
};
