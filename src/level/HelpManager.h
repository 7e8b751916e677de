#pragma once
// The tutorial manager of the first level. Only its class-wide slot and the two buttons the
// HUD hides are here so far; the HUD reaches its lessons by name ("showTutorial",
// "HideFaded"), so a full manager only has to list them in its method table. The tutorial
// is running while `instance` holds a live object.
#include "platform/Behaviour.h"

class HelpManager : public tw::Behaviour {
public:
    static inline tw::Ref<HelpManager> instance;

    tw::GameObject* SkipButton = nullptr;  ///< hidden when the start announcement ends
    tw::GameObject* PauseBtn = nullptr;    ///< hidden by the pause panel's "pNEXT"
    tw::GameObject* Camera = nullptr;      ///< the camera button hint, hidden once the top view is reached

    std::string_view typeName() const override { return "HelpManager"; }

    /// The running tutorial, or nullptr (the manager removes itself once it is complete).
    static HelpManager* running() { return instance.get(); }
};
