/*
 * Starts the title movie on creation and leaves for the menu through StartGame, which is listed
 * for calls by name.
 */
#include "shell/SplashScript.h"

#include "online/ReadXML.h"
#include "platform/World.h"

const tw::MethodTable& SplashScript::methods() const {
    static const tw::MethodTable table{tw::method<&SplashScript::StartGame>("StartGame")};
    return table;
}

void SplashScript::onCreated() {
    instance = this;
    world().playMovie("Title.mp4");
}

void SplashScript::StartGame(bool promoClicked) {
    // An empty link opens nothing, but the menu loads either way.
    if (promoClicked && !ReadXML::crossPromoLink.empty()) world().openLink(ReadXML::crossPromoLink);
    world().loadScene("Menu");
}
