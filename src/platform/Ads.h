#pragma once
// The advertising services, played by a local simulated provider that behaves like a real
// one: a placement is ready or not, a shown ad closes after a while (0.5 s of real time by
// default) and only then reports finished, skipped or failed — always in a later frame,
// on the game thread, never inside show(). What the provider gives is configured per world
// (and per placement), and everything asked of it is recorded for tests and the headless
// summary.
//
// Two faces: the video-ad service (isReady / show with a result callback, placement
// "rewardedVideo"), and the formats of the interstitial component (AdsInterstitial forwards
// here): interstitials, rewarded videos and banners, which are requested (loaded) and shown.
// The provider starts with one interstitial and one rewarded video cached, as a real one
// does after start-up; showing one uses it up until the next request.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/Value.h"

namespace tw {

enum class AdResult { Finished, Skipped, Failed };

class Ads {
public:
    /// What the simulated provider gives: a result, or no ad at all (never ready).
    enum class Fill { Finished, Skipped, Failed, None };
    enum class Kind { Show, RequestInterstitial, ShowInterstitial, RequestRewardedVideo, ShowRewardedVideo, RequestBanner, DestroyBanner };
    using Callback = std::function<void(AdResult)>;

    /// Placements of the interstitial component's formats, for per-placement fills.
    static constexpr std::string_view kInterstitial = "interstitial";
    static constexpr std::string_view kComponentRewarded = "interstitialRewardedVideo";
    static constexpr std::string_view kBanner = "banner";

    struct Event {
        Kind kind;
        std::string placement;
        bool shown = false;               ///< an ad went on screen (or, for requests, one loaded)
        std::optional<AdResult> result;   ///< the result that is (or was) delivered
        double time = 0;                  ///< real seconds
        long long frame = 0;
    };

    /// `clock` gives real time and the frame count; the world passes its own.
    explicit Ads(const Time* clock = nullptr) : clock_(clock) {}

    // --- configuration ---------------------------------------------------------------
    void setFill(Fill f) { fill_ = f; }
    void setFill(std::string_view placement, Fill f) { fills_[std::string(placement)] = f; }
    Fill fill(std::string_view placement) const;
    /// Real seconds from show to the result (an ad closing).
    void setCloseDelay(float seconds) { closeDelay_ = seconds < 0 ? 0 : seconds; }
    float closeDelay() const { return closeDelay_; }
    static std::optional<Fill> fillFromName(std::string_view name);  ///< "finished" ... "none"
    static std::string_view resultName(AdResult r);
    static std::string_view kindName(Kind k);

    // --- the video-ad service ----------------------------------------------------------
    bool isReady(std::string_view placement) const { return fill(placement) != Fill::None; }
    /// Shows an ad; the callback gets the result in a later frame. Not ready: nothing is
    /// shown and the result is `Failed`. With an `owner`, the result is dropped when the
    /// owner no longer exists by then (the screen that asked was unloaded).
    void show(std::string_view placement, Callback cb = {}, const Live* owner = nullptr);

    // --- the interstitial component's formats -----------------------------------------------
    void requestInterstitial();
    bool interstitialReady() const { return interstitialLoaded_ && fill(kInterstitial) != Fill::None; }
    /// Shows the loaded interstitial; false (and nothing shown) when none is loaded.
    bool showInterstitial();
    void requestRewardedVideo();
    bool rewardedVideoReady() const { return rewardedLoaded_ && fill(kComponentRewarded) != Fill::None; }
    /// Shows the loaded rewarded video; the callback, if any, gets the result later (`Failed`
    /// when none was loaded). Returns whether one was shown.
    bool showRewardedVideo(Callback cb = {}, const Live* owner = nullptr);
    void requestBanner();
    void destroyBanner();
    bool bannerShowing() const { return banner_; }

    // --- state and records -----------------------------------------------------------------
    /// An ad is on screen (shown and not yet closed).
    bool adShowing() const { return onScreen_ > 0; }
    /// Delivers the results that are due; the world calls it once per frame.
    void update();
    const std::vector<Event>& events() const { return events_; }
    int count(Kind k) const;
    int count(Kind k, std::string_view placement) const;
    /// Results handed to callbacks (or dropped for a gone owner), by result.
    int delivered(AdResult r) const;
    int dropped() const { return dropped_; }
    void clearRecords() { events_.clear(); delivered_.clear(); dropped_ = 0; }
    /// {"banner": bool, "counts": {"show:rewardedVideo": n, "showInterstitial": n ...},
    ///  "delivered": {"finished": n, ...}}
    Value summary() const;

private:
    struct Pending {
        double due;
        long long frame;  // frame of the show: delivery comes in a later one
        AdResult result;
        Callback cb;
        Ref<Live> owner;
        bool guarded;
        bool onScreen;
    };
    double now() const { return clock_ ? clock_->unscaledTime : 0; }
    long long frameNow() const { return clock_ ? clock_->frameCount : ownFrames_; }
    Event& record(Kind k, std::string_view placement, bool shown);
    void schedule(AdResult r, Callback cb, const Live* owner, bool onScreen, double delay);
    static AdResult resultOf(Fill f);

    const Time* clock_;
    long long ownFrames_ = 0;  // frames counted by update() when there is no clock
    Fill fill_ = Fill::Finished;
    std::map<std::string, Fill, std::less<>> fills_;
    float closeDelay_ = 0.5f;
    bool interstitialLoaded_ = true;
    bool rewardedLoaded_ = true;
    bool banner_ = false;
    int onScreen_ = 0;
    std::vector<Pending> pending_;
    std::vector<Event> events_;
    std::map<AdResult, int> delivered_;
    int dropped_ = 0;
};

}  // namespace tw
