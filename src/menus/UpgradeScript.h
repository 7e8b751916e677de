#pragma once
// The ship shop: five ships browsed with the arrows while the camera glides to each; an owned
// ship can be played, a locked one bought with coins or (ships 2 to 5) unlocked by reward
// videos counted per ship. Also the download-now promotion (3000 coins once), the remote
// rate-me text, the fortune wheel panel and a banner.
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Behaviour.h"

class MenuToast;

namespace tw {
class Image;
class Text;
}  // namespace tw

class UpgradeScript : public tw::Behaviour {
public:
    static inline tw::Ref<UpgradeScript> instance;  ///< registered at start

    // --- set-up (scene) -----------------------------------------------------------------
    std::vector<tw::GameObject*> truckInfo = std::vector<tw::GameObject*>(5);   ///< info panel per ship
    std::vector<tw::GameObject*> truckModel;                                     ///< model per ship
    std::vector<tw::GameObject*> arrowBtn = std::vector<tw::GameObject*>(2);     ///< 0 left, 1 right
    /// 0 the black fade image, 1 the owned-ship group, 2 the locked-ship group, 3 and 4 the
    /// loading overlay.
    std::vector<tw::GameObject*> upgradeUI = std::vector<tw::GameObject*>(10);
    tw::Text* truckPriceText = nullptr;  ///< the price, or "Free" / "Select"
    tw::GameObject* chosenMark = nullptr;  ///< shows while the ship on show is the one the player sails
    tw::Text* totalCoinsText = nullptr;
    std::vector<int> truckPrice = std::vector<int>(5);
    tw::GameObject* NEC = nullptr;          ///< held, not used
    tw::GameObject* fortuneWheel = nullptr;
    tw::Image* downloadNowBtn = nullptr;
    tw::Text* rateMeText = nullptr;
    tw::GameObject* VideoAdBtn = nullptr;   ///< held, not used
    tw::GameObject* videoCountOBJ = nullptr;
    tw::Text* videoad_count_text = nullptr;
    tw::GameObject* StorePopUp = nullptr;   ///< shown when the coins do not suffice
    tw::GameObject* priceCoin = nullptr;    ///< the coin beside the price, shown only while there is one
    /// What a reward video came to, said in a short message: counted, the ship unlocked by it,
    /// skipped, or none shown. Without the message or a text, nothing is said.
    MenuToast* toast = nullptr;
    std::string videoCounted, videoUnlocked, videoSkipped, videoFailed;

    std::string_view typeName() const override { return "UpgradeScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    /// The shop's buttons by name; the lock display is refreshed after every name. "selectBtn"
    /// (the price tag) makes an owned ship on show the one to sail.
    void onButtonClick(std::string name);
    /// The download-now button: opens the promoted game and pays 3000 coins, once.
    void showdownloadNowBtn();
    /// The stored coins on the coin text, when the game manager exists.
    void UpdateCoin();
    /// Owned or locked group, the price text and the chosen mark, for the ship shown.
    void checkLocks();
    /// The result of a reward video shown from the shop.
    void HandleShowResult(tw::AdResult result);

    int shownShip() const { return truckIndex; }

private:
    int truckIndex = 0;

    void loaderFilling(float v);
    void GetRewardAd();
    void CheckVideoAdCount();
    void purchase();
    void rewardedVideo();
    void showArrows(bool left, bool right);
    void say(const std::string& text);
    /// Only the browsed ship's model is shown.
    void showShip();
    std::string lockKey(int index) const;
    static std::string videoCountKey(int index);
    tw::GameObject* at(const std::vector<tw::GameObject*>& v, int i) const {
        return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : nullptr;
    }
};
