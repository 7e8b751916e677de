/*
 * Keeps one object alive across scenes, writes the starting coins and ship locks once per store,
 * and runs the delayed scene load as a routine.
 */
#include "shell/GameManager.h"

#include "platform/Prefs.h"
#include "platform/World.h"

void GameManager::fields(tw::FieldReader& f) {
    f.field("totalCoinsNumber", totalCoinsNumber);
    f.field("TotalCoins", TotalCoins);
    f.field("TruckID", TruckID);
    f.field("deleteData", deleteData);
    f.field("captainVoiceText", captainVoiceText);
}

const tw::MethodTable& GameManager::methods() const {
    static const tw::MethodTable table{
        tw::method<&GameManager::changeScene>("changeScene"),
    };
    return table;
}

void GameManager::onCreated() {
    world().dontDestroyOnLoad(gameObject());
    instance = this;
}

void GameManager::onStart() {
    // The wipe has to come before initialise(), which then misses the coin key and writes the
    // starting values again.
    if (deleteData) prefs().deleteAll();
    initialise();
}

void GameManager::initialise() {
    // Runs once per store: the coin key marks that coins and locks were written.
    if (prefs().hasKey(TotalCoins)) return;
    prefs().setInt(TotalCoins, totalCoinsNumber);
    // Ship 0 gets 0 and ships 1 to 4 get 1, under keys such as "TruckId3".
    for (int n = 0; n < 5; ++n) prefs().setInt(TruckID + std::to_string(n), n == 0 ? 0 : 1);
}

tw::Routine GameManager::changeScene(std::string sceneName) {
    co_await tw::WaitSeconds{0.1f};
    world().loadScene(sceneName);
}
