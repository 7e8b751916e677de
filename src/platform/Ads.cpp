/*
 * Plays an ad provider with loaded flags, an event log and a queue of results. Requests set the
 * flags from the configured fill, and a successful show of a loaded format clears its flag. Shows
 * log an event through record and, when there is a result to deliver, queue it through schedule.
 * update then takes the due entries out of the queue and runs their callbacks. The on-screen count
 * rises in schedule and falls in update, so an ad counts as showing for as long as its entry
 * waits.
 */
#include "platform/Ads.h"

#include <algorithm>

namespace tw {

// A fill set for the placement wins over the general one, even when the general one is changed
// later.
Ads::Fill Ads::fill(std::string_view placement) const {
    auto it = fills_.find(placement);
    return it == fills_.end() ? fill_ : it->second;
}

// Names must match exactly; an unknown one gives nullopt, which is distinct from the valid name
// "none".
std::optional<Ads::Fill> Ads::fillFromName(std::string_view n) {
    if (n == "finished") return Fill::Finished;
    if (n == "skipped") return Fill::Skipped;
    if (n == "failed") return Fill::Failed;
    if (n == "none") return Fill::None;
    return std::nullopt;
}

std::string_view Ads::resultName(AdResult r) {
    switch (r) {
        case AdResult::Finished: return "finished";
        case AdResult::Skipped: return "skipped";
        case AdResult::Failed: break;
    }
    return "failed";
}

std::string_view Ads::kindName(Kind k) {
    switch (k) {
        case Kind::Show: return "show";
        case Kind::RequestInterstitial: return "requestInterstitial";
        case Kind::ShowInterstitial: return "showInterstitial";
        case Kind::RequestRewardedVideo: return "requestRewardedVideo";
        case Kind::ShowRewardedVideo: return "showRewardedVideo";
        case Kind::RequestBanner: return "requestBanner";
        case Kind::DestroyBanner: break;
    }
    return "destroyBanner";
}

// None has no result of its own and counts as Failed.
AdResult Ads::resultOf(Fill f) {
    switch (f) {
        case Fill::Finished: return AdResult::Finished;
        case Fill::Skipped: return AdResult::Skipped;
        case Fill::Failed:
        case Fill::None: break;
    }
    return AdResult::Failed;
}

// The reference points into events_, so it holds only until the next record or clearRecords;
// callers fill in the result right away.
Ads::Event& Ads::record(Kind k, std::string_view placement, bool shown) {
    events_.push_back({k, std::string(placement), shown, std::nullopt, now(), frameNow()});
    return events_.back();
}

void Ads::schedule(AdResult r, Callback cb, const Live* owner, bool onScreen, double delay) {
    if (onScreen) ++onScreen_;
    // Whether an owner was given is stored apart from the reference, because an empty reference
    // alone could not tell "no owner" from "owner gone".
    pending_.push_back({now() + delay, frameNow(), r, std::move(cb), Ref<Live>(const_cast<Live*>(owner)), owner != nullptr, onScreen});
}

void Ads::show(std::string_view placement, Callback cb, const Live* owner) {
    const bool ready = isReady(placement);
    const AdResult r = ready ? resultOf(fill(placement)) : AdResult::Failed;
    record(Kind::Show, placement, ready).result = r;
    // A provider with nothing to show reports the failure at once, but still not inside show.
    schedule(r, std::move(cb), owner, ready, ready ? closeDelay_ : 0);
}

void Ads::requestInterstitial() {
    // A request made while the fill is None also clears an interstitial loaded earlier.
    interstitialLoaded_ = fill(kInterstitial) != Fill::None;
    record(Kind::RequestInterstitial, kInterstitial, interstitialLoaded_);
}

bool Ads::showInterstitial() {
    const bool ready = interstitialReady();
    record(Kind::ShowInterstitial, kInterstitial, ready);
    if (!ready) return false;
    interstitialLoaded_ = false;
    // The queued entry has no callback; it keeps the ad on screen until the close delay has
    // passed.
    schedule(AdResult::Finished, {}, nullptr, true, closeDelay_);
    return true;
}

void Ads::requestRewardedVideo() {
    rewardedLoaded_ = fill(kComponentRewarded) != Fill::None;
    record(Kind::RequestRewardedVideo, kComponentRewarded, rewardedLoaded_);
}

bool Ads::showRewardedVideo(Callback cb, const Live* owner) {
    const bool ready = rewardedVideoReady();
    const AdResult r = ready ? resultOf(fill(kComponentRewarded)) : AdResult::Failed;
    Event& e = record(Kind::ShowRewardedVideo, kComponentRewarded, ready);
    if (ready) rewardedLoaded_ = false;
    // With neither an ad nor a callback nothing is queued, and the event keeps an empty result.
    if (ready || cb) {
        e.result = r;
        schedule(r, std::move(cb), owner, ready, ready ? closeDelay_ : 0);
    }
    return ready;
}

void Ads::requestBanner() {
    const bool filled = fill(kBanner) != Fill::None;
    // An unfilled request leaves a banner that is already up in place.
    if (filled) banner_ = true;
    record(Kind::RequestBanner, kBanner, filled);
}

void Ads::destroyBanner() {
    // Recorded before the flag is cleared, so the event tells whether there was a banner to
    // remove.
    record(Kind::DestroyBanner, kBanner, banner_);
    banner_ = false;
}

void Ads::update() {
    if (!clock_) ++ownFrames_;
    const double t = now();
    const long long f = frameNow();
    std::vector<Pending> due;
    // The small tolerance absorbs rounding in the summed times. The frame test holds back even a
    // zero delay: a failure queued in frame 10 is delivered in frame 11 at the earliest.
    auto isDue = [&](const Pending& p) { return p.due <= t + 1e-9 && p.frame < f; };
    for (auto& p : pending_)
        if (isDue(p)) due.push_back(std::move(p));
    // Moving an entry out leaves its due time and frame number intact, so the same test picks the
    // same entries for removal. They leave pending_ before any callback runs, since a callback may
    // add to it.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return isDue(p); }), pending_.end());
    // Earlier due times go first; equal ones keep the order in which they were queued.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // Callbacks may show the next ad; that one goes to pending_ for a later frame.
    for (auto& p : due) {
        // Comes before the owner check, so an ad whose owner is gone still leaves the screen. A
        // callback already sees its own ad as closed.
        if (p.onScreen) --onScreen_;
        if (p.guarded && !p.owner) {
            ++dropped_;
            continue;
        }
        ++delivered_[p.result];
        if (p.cb) p.cb(p.result);
    }
}

int Ads::count(Kind k) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.kind == k; }));
}

int Ads::count(Kind k, std::string_view placement) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const Event& e) { return e.kind == k && e.placement == placement; }));
}

int Ads::delivered(AdResult r) const {
    auto it = delivered_.find(r);
    return it == delivered_.end() ? 0 : it->second;
}

// Two shows of "rewardedVideo" and one banner request give "show:rewardedVideo" 2 and
// "requestBanner" 1, in order of first appearance. Only the Show kind carries its placement in the
// key.
Value Ads::summary() const {
    Value::Object counts;
    auto bump = [&](const std::string& key) {
        for (auto& [k, v] : counts)
            if (k == key) { v = Value(v.asInt() + 1); return; }
        counts.emplace_back(key, 1);
    };
    for (const auto& e : events_) {
        std::string key(kindName(e.kind));
        if (e.kind == Kind::Show) key += ":" + e.placement;
        bump(key);
    }
    Value::Object del;
    // All three results are listed, with 0 for one not delivered yet.
    for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed})
        del.emplace_back(std::string(resultName(r)), delivered(r));
    Value::Object o;
    o.emplace_back("banner", banner_);
    o.emplace_back("counts", Value(std::move(counts)));
    o.emplace_back("delivered", Value(std::move(del)));
    o.emplace_back("dropped", dropped_);
    return Value(std::move(o));
}

}  // namespace tw
