#pragma once
// The other-games panel: up to three promoted games as image buttons, dressed with the
// pictures the promotion reader fetched. Following a game opens its link and hides it for
// good ("downloadOtherGameStatus1" ... "3").
#include <array>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/Ref.h"

class DownloadOtherGameScript : public tw::Behaviour {
public:
    /// Slot i shows other game i + 1.
    std::array<tw::Ref<tw::Image>, 3> showDownloadOtherGamesImage{};

    std::string_view typeName() const override { return "DownloadOtherGameScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onEnabled() override;
    void onStart() override;

    /// Button btnNo (0 ... 2): opens that game's link, hides it for good, closes the panel.
    void onBtnClick(int btnNo);

    /// The stored flag of game n (1 ... 3).
    static std::string statusKey(int n) { return "downloadOtherGameStatus" + std::to_string(n); }
};
