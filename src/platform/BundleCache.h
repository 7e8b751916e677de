#pragma once
// The asset bundle cache: bundles fetched through Http and kept on disk in
// <data dir>/bundles, keyed by address and version. A file is named by the SHA-256 of
// "<address>#<version>", so no address can name a path. Files are written whole (temporary
// file, then rename) and checked on every read; a corrupt cached file is logged, dropped and
// fetched again, a corrupt download is logged and never cached. With no data directory the
// cache is off and every load downloads.
//
//   tw::BundleLoad b = co_await world().bundles().load(url, 0);
//   tw::TemplateLoad t = co_await world().bundles().loadTemplateAsync(b.bundle(), "Ferry");
//   if (t.ok()) world().instantiateData(t.value(), pos, tw::Quat{});
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/AwaitHandle.h"
#include "platform/Http.h"
#include "platform/Value.h"

namespace tw {

class Log;

/// A shared handle on one bundle load; read on the game thread.
class BundleLoad {
public:
    bool done() const;
    bool ok() const;
    const std::string& error() const;
    std::shared_ptr<const AssetBundle> bundle() const;  ///< null unless ok
    bool fromCache() const;                              ///< ok without a download
    AwaitHandle<BundleLoad> operator co_await() const { return {*this}; }

    struct State;

private:
    friend class BundleCache;
    std::shared_ptr<State> s_;
};

/// A shared handle on one template read from a bundle; completes in a later frame.
class TemplateLoad {
public:
    bool done() const;
    bool ok() const;
    const std::string& error() const;
    const Value& value() const;  ///< the template object; null unless ok
    AwaitHandle<TemplateLoad> operator co_await() const { return {*this}; }

    struct State;

private:
    friend class BundleCache;
    std::shared_ptr<State> s_;
};

class BundleCache {
public:
    /// `dir` empty: no disk cache.
    BundleCache(Http& http, std::string dir, Log* log = nullptr);
    ~BundleCache();

    /// True once the cache can take loads (its directory exists, or caching is off).
    bool ready() const { return ready_; }

    /// The bundle at `url` in `version`: from the cache when a good copy is there, otherwise
    /// downloaded and, when good, cached. Ends in a later frame.
    BundleLoad load(const std::string& url, uint32_t version);
    /// Reads one template of a loaded bundle; ends in a later frame.
    TemplateLoad loadTemplateAsync(std::shared_ptr<const AssetBundle> bundle, const std::string& name);

    /// Game thread, each frame after Http::poll: moves loads along.
    void poll();
    size_t pending() const { return loads_.size() + templates_.size(); }

    /// "<64 hex digits>.bundle" for an address and version.
    static std::string fileName(const std::string& url, uint32_t version);
    /// The cache file's path; empty when caching is off.
    std::string pathFor(const std::string& url, uint32_t version) const;
    bool isCached(const std::string& url, uint32_t version) const;

private:
    struct PendingLoad;
    struct PendingTemplate;
    void startDownload(PendingLoad& p);
    void drop(const std::string& path, const std::string& why);
    bool writeAtomically(const std::string& path, const std::string& bytes, std::string& err);

    Http& http_;
    std::string dir_;
    Log* log_;
    bool ready_ = false;
    std::vector<std::unique_ptr<PendingLoad>> loads_;
    std::vector<std::unique_ptr<PendingTemplate>> templates_;
    unsigned tempCounter_ = 0;
};

}  // namespace tw
