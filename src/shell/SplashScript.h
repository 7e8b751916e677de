#pragma once
// The first screen: plays the title movie and opens the main menu.
#include "platform/Behaviour.h"

class SplashScript : public tw::Behaviour {
public:
    static inline tw::Ref<SplashScript> instance;

    std::string_view typeName() const override { return "SplashScript"; }
    const tw::MethodTable& methods() const override;
    void onCreated() override;

    /// Called by the popup's buttons: opens the promoted game when tapped, then the menu.
    void StartGame(bool promoClicked);
};
