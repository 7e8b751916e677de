/*
 * Loads asset bundles by URL and version from a folder on disk or over HTTP, and reads templates
 * out of them. A request returns a handle that shares its state with a pending record; poll() must
 * then be called repeatedly, as it alone completes the work and marks the state done. Bytes from
 * either source must pass AssetBundle::parse before a caller gets a bundle. A bad cached file is
 * removed and downloaded anew, while a failed or corrupt download ends the load with an error.
 */
#include "platform/BundleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/Sha256.h"

namespace tw {

namespace fs = std::filesystem;

// Shared by the handle and the pending record, so a caller may drop its handle while the load
// runs.
struct BundleLoad::State {
    std::string url;
    uint32_t version = 0;
    bool done = false;
    bool ok = false;
    bool fromCache = false;
    std::string error;
    std::shared_ptr<const AssetBundle> bundle;
};

struct TemplateLoad::State {
    bool done = false;
    bool ok = false;
    std::string error;
    Value value;
};

namespace {
// The accessors return references, so an empty handle needs long-lived objects to refer to.
const std::string kNoLoad = "no load";
const Value kNull;
}  // namespace

// An empty handle counts as done but not ok, so waiting on it ends instead of hanging.
bool BundleLoad::done() const { return !s_ || s_->done; }
bool BundleLoad::ok() const { return s_ && s_->done && s_->ok; }
const std::string& BundleLoad::error() const { return s_ ? s_->error : kNoLoad; }
std::shared_ptr<const AssetBundle> BundleLoad::bundle() const { return s_ ? s_->bundle : nullptr; }
bool BundleLoad::fromCache() const { return s_ && s_->fromCache; }

bool TemplateLoad::done() const { return !s_ || s_->done; }
bool TemplateLoad::ok() const { return s_ && s_->done && s_->ok; }
const std::string& TemplateLoad::error() const { return s_ ? s_->error : kNoLoad; }
const Value& TemplateLoad::value() const { return s_ ? s_->value : kNull; }

// A load waits either on readCache or on downloading, never on both; a bad cached file moves it
// from the first to the second.
struct BundleCache::PendingLoad {
    std::shared_ptr<BundleLoad::State> state;
    std::string path;    // cache file; empty when caching is off
    bool readCache = false;
    Fetch fetch;
    bool downloading = false;
};

struct BundleCache::PendingTemplate {
    std::shared_ptr<TemplateLoad::State> state;
    std::shared_ptr<const AssetBundle> bundle;
    std::string name;
};

BundleCache::BundleCache(Http& http, std::string dir, Log* log) : http_(http), dir_(std::move(dir)), log_(log) {
    if (dir_.empty()) {
        ready_ = true;
        return;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // The folder itself is tested because create_directories also returns false when it already
    // exists.
    ready_ = fs::is_directory(dir_, ec);
    if (!ready_) {
        if (log_) log_->warning("bundle cache directory cannot be made, caching is off: " + dir_);
        // With an empty folder name pathFor returns an empty path, which turns off both lookups
        // and writes; loads then always download.
        dir_.clear();
        ready_ = true;
    }
}

BundleCache::~BundleCache() = default;

// Hashing gives a name of fixed length without the URL's slashes. The version is part of the
// hashed text, so versions 2 and 3 of one URL are separate files.
std::string BundleCache::fileName(const std::string& url, uint32_t version) {
    return Sha256::hex(url + "#" + std::to_string(version)) + ".bundle";
}

std::string BundleCache::pathFor(const std::string& url, uint32_t version) const {
    return dir_.empty() ? std::string() : dir_ + "/" + fileName(url, version);
}

bool BundleCache::isCached(const std::string& url, uint32_t version) const {
    std::string p = pathFor(url, version);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

BundleLoad BundleCache::load(const std::string& url, uint32_t version) {
    BundleLoad h;
    h.s_ = std::make_shared<BundleLoad::State>();
    h.s_->url = url;
    h.s_->version = version;
    auto p = std::make_unique<PendingLoad>();
    p->state = h.s_;
    p->path = pathFor(url, version);
    p->readCache = isCached(url, version);
    // A cached copy is read at the next poll, so even a cache hit ends in a later frame.
    if (!p->readCache) startDownload(*p);
    loads_.push_back(std::move(p));
    return h;
}

TemplateLoad BundleCache::loadTemplateAsync(std::shared_ptr<const AssetBundle> bundle, const std::string& name) {
    TemplateLoad h;
    h.s_ = std::make_shared<TemplateLoad::State>();
    // The record shares ownership of the bundle, which therefore lives until the read even if the
    // caller lets go of it.
    templates_.push_back(std::make_unique<PendingTemplate>(PendingTemplate{h.s_, std::move(bundle), name}));
    return h;
}

void BundleCache::startDownload(PendingLoad& p) {
    p.fetch = http_.fetchBundle(p.state->url);
    p.downloading = true;
}

void BundleCache::drop(const std::string& path, const std::string& why) {
    if (log_) log_->warning("bundle dropped from the cache: " + why);
    std::error_code ec;
    fs::remove(path, ec);
}

bool BundleCache::writeAtomically(const std::string& path, const std::string& bytes, std::string& err) {
    // The temporary file sits beside its target so that the rename stays within one file system.
    // Process id and counter keep names apart between processes and between writes, and O_EXCL
    // refuses a file that already exists.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal may interrupt a write before any byte is written; that is a retry, not a
        // failure. A short write just advances the position.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { ok = false; err = std::strerror(errno); break; }
        done += static_cast<size_t>(n);
    }
    // On disk before it takes the real name: a crash leaves the old state or the whole file.
    if (ok && ::fsync(fd) != 0) { ok = false; err = std::strerror(errno); }
    // The descriptor is closed even after a failure, but a close error is reported only when no
    // earlier one was.
    if (::close(fd) != 0 && ok) { ok = false; err = std::strerror(errno); }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) { ok = false; err = std::strerror(errno); }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

void BundleCache::poll() {
    // Success is taken from the bundle itself: a null pointer marks the load as failed.
    auto finish = [&](PendingLoad& p, std::shared_ptr<AssetBundle> b, std::string error) {
        p.state->done = true;
        p.state->ok = b != nullptr;
        p.state->bundle = std::move(b);
        p.state->error = std::move(error);
    };
    for (auto& p : loads_) {
        if (p->readCache) {
            // Cleared first, so a load tries the cache once and cannot loop on a bad file.
            p->readCache = false;
            std::string bytes, err;
            std::error_code ec;
            auto size = fs::file_size(p->path, ec);
            // The size is checked before reading, so an oversized file is never pulled into
            // memory. A file that vanished after load() found it also ends up here, as unreadable.
            if (ec || size > http_.options().bundleCap) {
                err = ec ? "unreadable" : "larger than the cap";
            } else {
                std::ifstream in(p->path, std::ios::binary);
                std::ostringstream ss;
                ss << in.rdbuf();
                bytes = ss.str();
            }
            std::shared_ptr<AssetBundle> b = err.empty() ? AssetBundle::parse(std::move(bytes), &err) : nullptr;
            if (b) {
                b->setCacheFile(p->path);
                p->state->fromCache = true;
                finish(*p, std::move(b), {});
                continue;
            }
            drop(p->path, p->state->url + " (" + err + ")");
            // The download is looked at in a later poll, and its result replaces the dropped file.
            startDownload(*p);
            continue;
        }
        if (!p->downloading || !p->fetch.done()) continue;
        p->downloading = false;
        if (!p->fetch.ok()) {
            if (log_) log_->warning("bundle could not be fetched: " + p->state->url + ": " + p->fetch.error());
            finish(*p, nullptr, p->fetch.error());
            continue;
        }
        std::string err;
        std::string bytes = p->fetch.body();
        p->fetch = Fetch();
        // The bytes are copied into parse, not moved, because the same bytes are written to the
        // cache below.
        std::shared_ptr<AssetBundle> b = AssetBundle::parse(bytes, &err);
        if (!b) {
            if (log_) log_->warning("bundle is corrupt and was not cached: " + p->state->url + ": " + err);
            if (!p->path.empty()) {
                std::error_code ec;
                fs::remove(p->path, ec);
            }
            finish(*p, nullptr, err);
            continue;
        }
        if (!p->path.empty()) {
            std::string werr;
            // A failed write is only logged. The bundle is already checked, so the load still
            // succeeds, just without a cache file.
            if (writeAtomically(p->path, bytes, werr))
                b->setCacheFile(p->path);
            else if (log_)
                log_->warning("bundle could not be cached: " + p->state->url + ": " + werr);
        }
        finish(*p, std::move(b), {});
    }
    // Finished loads are removed only after the loop, so the iteration above is not disturbed.
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& p) { return p->state->done; }), loads_.end());

    // Template reads asked for during the last frame.
    std::vector<std::unique_ptr<PendingTemplate>> work;
    // Taking the whole list leaves templates_ empty for new requests, which wait for the next
    // poll.
    work.swap(templates_);
    for (auto& t : work) {
        t->state->done = true;
        if (!t->bundle) {
            t->state->error = "no bundle";
        } else if (!t->bundle->contains(t->name)) {
            t->state->error = "bundle holds no template named " + t->name;
            if (log_) log_->warning(t->state->error);
        } else {
            std::string err;
            t->state->value = t->bundle->templateData(t->name, &err);
            t->state->ok = err.empty();
            t->state->error = err;
            // A payload that cannot be read condemns the cached file, so the next load of that URL
            // downloads it again. The bundle in memory stays as it is for those who hold it.
            if (!err.empty() && !t->bundle->cacheFile().empty()) drop(t->bundle->cacheFile(), err);
            else if (!err.empty() && log_) log_->warning(err);
        }
    }
}

}  // namespace tw
