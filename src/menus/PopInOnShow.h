#pragma once
// Springs its object in from nothing each time it is shown, like the menu's settings and
// credits pages; for pages that other buttons switch on directly.
#include "platform/Behaviour.h"

class PopInOnShow : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "PopInOnShow"; }
    void onEnabled() override;

    /// Grows the page from scale 0 back to the scale it has now (0.6 s, springy).
    static void popIn(tw::GameObject* page);
};
