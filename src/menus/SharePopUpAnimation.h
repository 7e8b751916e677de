#pragma once
// The ship shop's share popup: coins for subscribing to the maker's channel (2000), liking
// the maker's page (1000), rating the game (1500, only when the promotion's rate id is "0")
// and each rewarded video watched to the end (300). Each of the first three works once per
// installation: its button stays hidden afterwards. The buttons spring in on every opening.
#include <array>
#include <string>

#include "platform/Ads.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class SharePopUpAnimation : public tw::Behaviour {
public:
    /// Slot 0 subscribe, 2 rate, 4 like; 1, 3 and 5 are further objects of the popup.
    std::array<tw::Ref<tw::GameObject>, 6> buttons{};

    std::string_view typeName() const override { return "SharePopUpAnimation"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onEnabled() override;

    /// "youTubeSubscribe", "fbLike", "rate Us" or "watchVideo"; any other name does nothing.
    void onBtnClick(std::string btnName);
    void closeBtn();
    /// The rewarded video's result: 300 coins when finished (or, failed, through the
    /// interstitial component's rewarded video when there is one).
    void HandleShowResult(tw::AdResult result);

    /// `link` with `query` ("key=value") added to its query string.
    static std::string withQuery(const std::string& link, const std::string& query);

private:
    void EnterAnimation();
    void InitialPosition();
    void addCoins(int amount);
    void hide(size_t slot);
};
