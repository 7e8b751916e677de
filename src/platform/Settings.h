#pragma once
// Build settings: the addresses the online extras use and the HTTP time-outs. Read from
// assets/settings.json (a flat JSON object of strings and numbers); the command line may
// override any of them later with set().
#include <map>
#include <string>
#include <string_view>

namespace tw {

class Log;

class Settings {
public:
    // The keys the platform and the game read.
    static constexpr std::string_view kPromotionDocument = "promotionDocument";
    static constexpr std::string_view kOtherGamesDocument = "otherGamesDocument";
    static constexpr std::string_view kStorePage = "storePage";
    static constexpr std::string_view kChannelPage = "channelPage";   ///< the subscribe link
    static constexpr std::string_view kLikePage = "likePage";         ///< the page to like
    static constexpr std::string_view kAssetBundles = "assetBundles";   ///< where the scenes' bundles are served
    static constexpr std::string_view kConnectTimeout = "httpConnectTimeoutSeconds";
    static constexpr std::string_view kTimeout = "httpTimeoutSeconds";

    /// Merges a settings file over the current values. A missing or malformed file is a
    /// warning in the log and changes nothing.
    bool loadFile(const std::string& path, Log& log);
    /// Merges a JSON object text; false (and a warning when a log is given) when it is not one.
    bool loadJson(std::string_view text, Log* log = nullptr);

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    /// The value as text, or `def` when absent.
    std::string get(std::string_view key, std::string_view def = {}) const;
    /// The value as a number, or `def` when absent or not a number.
    double getNumber(std::string_view key, double def) const;
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    /// "key=value" (a command-line override); false when there is no '=' or no key, or when
    /// a numeric setting gets something other than a number in its range (`why` says which).
    bool setFromArgument(std::string_view arg, std::string* why = nullptr);
    /// A time-out in whole milliseconds: a value outside 0.001 ... 3600 s counts as absent.
    long getMilliseconds(std::string_view key, long defMs) const;

    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace tw
