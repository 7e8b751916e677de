#pragma once
// The level-failed screen: stops the throttle, shows why the level was lost, pops in its
// panel and buttons, plays the failure sound and shows an advertisement after 1 s.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ease.h"

namespace tw { class Text; }

class LevelFailScript : public tw::Behaviour {
public:
    /// Set before the screen's first frame.
    static inline tw::Ref<LevelFailScript> instance;

    // --- set-up (scene); the panel and buttons start at scale zero so that they grow in ----
    tw::GameObject* levelfailedPopUp = nullptr;
    tw::GameObject* retryBtn = nullptr;
    tw::GameObject* homeBtn = nullptr;
    tw::Text* levelFailedText = nullptr;  ///< shows the reason

    std::string_view typeName() const override { return "LevelFailScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onEnabled() override;
    void onStart() override;

    /// "HOME", "RETRY" or "NEXT" (the ship shop).
    void OnButtonClick(std::string _str);
    /// Shows `text` as the reason (empty when absent); for scene bindings.
    void showLevelfailedText(std::string text);

private:
    void showAd();
    void grow(tw::GameObject* target, float delay, tw::Ease ease);
};
