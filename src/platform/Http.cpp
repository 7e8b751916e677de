/*
 * Fetches documents, images and bundles over HTTP on one worker thread that drives a libcurl multi
 * handle. A request goes from fetch into a queue, becomes a Transfer on the worker, and ends as a
 * Result in the finished list. The game thread moves results into the shared Fetch::State when it
 * calls poll, so a handle's visible fields change only there, in wait, or when the Http is
 * destroyed. One mutex guards the queue, the finished list and the counters; cancelling and
 * stopping use atomic flags.
 */
#include "platform/Http.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/Log.h"

namespace tw {

// Shared by the caller's handles and by the request on its way through the worker, so it stays
// alive until the last of them lets go. url and kind are set before the request is queued and only
// read afterwards.
struct Fetch::State {
    std::string url;
    FetchKind kind = FetchKind::Document;
    std::atomic<bool> cancelRequested{false};
    bool workerDone = false;  // guarded by the Http mutex

    // Written only by Http::poll on the game thread.
    bool done = false;
    bool ok = false;
    long status = 0;
    std::string error;
    std::string body;
    size_t received = 0;
    std::shared_ptr<const Texture> texture;
};

namespace {
// The accessors return references, so a handle without a state needs strings that outlive the
// call.
const std::string kEmpty;
const std::string kNoFetch = "no fetch";

const char* kindName(FetchKind k) {
    return k == FetchKind::Document ? "documents" : k == FetchKind::Image ? "images" : "bundles";
}

bool hasWebScheme(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

struct Result {
    std::shared_ptr<Fetch::State> state;
    bool ok = false;
    long status = 0;
    std::string error;
    std::string body;
    size_t received = 0;
    std::shared_ptr<const Texture> texture;
};

struct Request {
    std::shared_ptr<Fetch::State> state;
    HttpOptions opts;
};

// libcurl holds raw pointers to this object and its errbuf, so it lives behind a unique_ptr and
// must not move or die before its easy handle is cleaned up.
struct Transfer {
    std::shared_ptr<Fetch::State> state;
    HttpOptions opts;
    CURL* easy = nullptr;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    std::string reason;  // reason phrase of the last status line
    const std::atomic<bool>* stopping = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
};

size_t onWrite(char* p, size_t size, size_t n, void* ud) {
    auto* t = static_cast<Transfer*>(ud);
    const size_t len = size * n;
    // The cap holds even when the length was not announced: stop at it, keep nothing more.
    if (t->body.size() + len > t->cap) {
        // With a cap of 100 and 90 bytes held, a chunk of 20 adds 10 and stops; a chunk of 10
        // would still fit. Returning 0 makes libcurl fail the transfer with a write error, and
        // tooLarge lets outcome name the real cause.
        t->body.append(p, t->cap - t->body.size());
        t->tooLarge = true;
        return 0;
    }
    t->body.append(p, len);
    return len;
}

size_t onHeader(char* p, size_t size, size_t n, void* ud) {
    auto* t = static_cast<Transfer*>(ud);
    std::string_view line(p, size * n);
    if (line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 404 Not Found\r\n": keep the words after the code.
        size_t sp1 = line.find(' ');
        size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        // Each redirect answer brings its own status line, so the phrase of the earlier one must
        // not linger. In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, and the text from 13
        // on is kept, up to 80 characters.
        t->reason.clear();
        if (sp2 != std::string_view::npos) {
            std::string_view r = line.substr(sp2 + 1);
            while (!r.empty() && (r.back() == '\r' || r.back() == '\n')) r.remove_suffix(1);
            t->reason = std::string(r.substr(0, 80));
        }
    }
    return size * n;
}

int onProgress(void* ud, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(ud);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which outcome reports
    // as "cancelled".
    return (t->state->cancelRequested.load() || t->stopping->load()) ? 1 : 0;
}

void initCurlOnce() {
    // The global set-up is for the whole process, so several Http objects share this one call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// --- Fetch -------------------------------------------------------------------------------------

bool Fetch::done() const { return !s_ || s_->done; }
// A handle without a state counts as done but not ok, so a loop waiting for done() ends on it.
bool Fetch::ok() const { return s_ && s_->done && s_->ok; }
const std::string& Fetch::error() const { return s_ ? s_->error : kNoFetch; }
long Fetch::status() const { return s_ ? s_->status : 0; }
const std::string& Fetch::body() const { return s_ ? s_->body : kEmpty; }
size_t Fetch::bytesReceived() const { return s_ ? s_->received : 0; }
std::shared_ptr<const Texture> Fetch::texture() const { return s_ ? s_->texture : nullptr; }
const std::string& Fetch::url() const { return s_ ? s_->url : kEmpty; }
FetchKind Fetch::kind() const { return s_ ? s_->kind : FetchKind::Document; }
// Only raises a flag that the worker looks at. The fetch still ends through the finished list and
// poll, and may end normally if it was complete before the flag was seen.
void Fetch::cancel() {
    if (s_) s_->cancelRequested = true;
}

// --- the worker --------------------------------------------------------------------------------

struct Http::Impl {
    HttpOptions opts;
    Log* log = nullptr;

    mutable std::mutex m;
    std::condition_variable cv;       // signalled when a result is ready
    std::deque<Request> queue;        // guarded by m
    std::vector<Result> finished;     // guarded by m
    // waitIdle compares these two: equal counts mean that every fetch begun has a result, though
    // perhaps one not yet delivered.
    size_t startedCount = 0;          // guarded by m
    size_t endedCount = 0;            // guarded by m
    std::atomic<bool> stopping{false};
    CURLM* multi = nullptr;
    std::thread worker;
    // Goes down only when a result is delivered, so it also counts fetches the worker has already
    // finished.
    size_t undelivered = 0;           // game thread only

    // Every way a fetch can end passes through here once. workerDone and the count change under
    // the mutex that the waiters' conditions are checked under, so no wake-up is lost; all waiters
    // are woken because each may wait for something different.
    void finish(Result r) {
        std::lock_guard<std::mutex> lock(m);
        r.state->workerDone = true;
        ++endedCount;
        finished.push_back(std::move(r));
        cv.notify_all();
    }

    // Runs on the worker thread. If no easy handle can be made, the fetch ends at once with an
    // error and never joins the active list.
    void start(Request req, std::vector<std::unique_ptr<Transfer>>& active) {
        auto t = std::make_unique<Transfer>();
        t->state = std::move(req.state);
        t->opts = req.opts;
        t->cap = t->opts.capFor(t->state->kind);
        t->stopping = &stopping;
        CURL* e = curl_easy_init();
        if (!e) {
            finish({t->state, false, 0, "the HTTP client could not start"});
            return;
        }
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t->state->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // The same limit applies to redirects, so a web answer cannot lead the client on to a file
        // or another protocol.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(t->opts.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->opts.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->opts.timeoutMs);
        // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Refuses an announced oversize at once; the write callback catches the rest.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        // libcurl calls the progress function only when this is switched off; without it a cancel
        // would not be seen inside a transfer.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Tidewright/1");
        curl_multi_add_handle(multi, e);
        active.push_back(std::move(t));
    }

    // Turns a completed transfer into its result. The order of the tests matters: the cap comes
    // first because stopping in onWrite shows up as a plain write error, and the HTTP status is
    // judged only once the transfer itself succeeded.
    Result outcome(Transfer& t, CURLcode rc) {
        Result r;
        r.state = t.state;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.received = t.body.size();
        // libcurl's own message is the more exact one, but the buffer can be empty; the general
        // text for the code then stands in.
        auto detail = [&] { return t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(rc)); };
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than the cap of " + std::to_string(t.cap) + " bytes for " +
                      kindName(t.state->kind);
        } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled";
        } else if (rc == CURLE_OPERATION_TIMEDOUT) {
            r.error = "timed out: " + detail();
        } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
            r.error = "refused: only http and https are fetched (" + detail() + ")";
        } else if (rc == CURLE_TOO_MANY_REDIRECTS) {
            r.error = "too many redirects (more than " + std::to_string(t.opts.maxRedirects) + ")";
        } else if (rc != CURLE_OK) {
            // Any status outside 200 to 299 is a failure, for example "HTTP 404 Not Found". Its
            // body is not handed on, but received still tells its size.
            r.error = detail();
        } else if (r.status < 200 || r.status > 299) {
            r.error = "HTTP " + std::to_string(r.status) + (t.reason.empty() ? "" : " " + t.reason);
        } else if (t.state->kind == FetchKind::Image) {
            ImageLimits limits;
            limits.maxWidth = t.opts.maxImageWidth;
            limits.maxHeight = t.opts.maxImageHeight;
            limits.maxBytes = t.cap;
            limits.abandon = &stopping;  // shutting down must not wait for a picture
            // Decoding happens here on the worker, so the game thread gets a ready texture; other
            // transfers wait meanwhile.
            DecodedImage img = decodeImage(t.body, limits, t.state->url);
            if (img.ok()) {
                r.ok = true;
                r.texture = std::move(img.texture);
            } else {
                r.error = img.error;
            }
        } else {
            r.ok = true;
        }
        // Moved only after decoding, which reads the same bytes. A fetched image therefore
        // delivers both its texture and its raw body.
        if (r.ok) r.body = std::move(t.body);
        return r;
    }

    // The handle has to leave the multi handle before it is cleaned up, and the Transfer goes last
    // because the handle still points into it.
    void drop(std::vector<std::unique_ptr<Transfer>>& active, size_t i) {
        curl_multi_remove_handle(multi, active[i]->easy);
        curl_easy_cleanup(active[i]->easy);
        active.erase(active.begin() + static_cast<long>(i));
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        while (!stopping) {
            std::deque<Request> fresh;
            {
                std::lock_guard<std::mutex> lock(m);
                // Swapping empties the queue in one short step, so fetch is not held up while the
                // transfers are set up.
                fresh.swap(queue);
            }
            for (auto& req : fresh) start(std::move(req), active);
            // Goes backwards because drop erases the entry, which shifts only those already
            // visited.
            for (size_t i = active.size(); i-- > 0;)
                if (active[i]->state->cancelRequested) {
                    finish({active[i]->state, false, 0, "cancelled", {}, active[i]->body.size()});
                    drop(active, i);
                }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                for (size_t i = 0; i < active.size(); ++i)
                    if (active[i]->easy == msg->easy_handle) {
                        // The result is read before drop, since removing the handle invalidates
                        // msg; the next turn asks libcurl for a new message.
                        finish(outcome(*active[i], msg->data.result));
                        drop(active, i);
                        break;
                    }
            }
            // fetch and the destructor cut this wait short with curl_multi_wakeup. cancel does
            // not, so while transfers are active the wait is at most 50 ms.
            curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
        }
        // Shutting down: whatever is still running or queued ends as cancelled.
        for (size_t i = active.size(); i-- > 0;) {
            finish({active[i]->state, false, 0, "cancelled", {}, active[i]->body.size()});
            drop(active, i);
        }
        std::deque<Request> rest;
        {
            std::lock_guard<std::mutex> lock(m);
            rest.swap(queue);
        }
        // Requests that never started need an ending too, otherwise their handles would never
        // become done.
        for (auto& req : rest) finish({req.state, false, 0, "cancelled"});
    }

    // Runs on the game thread. The list is swapped out under the lock and the states are filled
    // after it is released, which works because the worker does not touch these fields. Cancelled
    // fetches are not logged, and quiet silences the other failures as well.
    void deliver(bool quiet) {
        std::vector<Result> got;
        {
            std::lock_guard<std::mutex> lock(m);
            got.swap(finished);
        }
        for (auto& r : got) {
            Fetch::State& s = *r.state;
            s.done = true;
            s.ok = r.ok;
            s.status = r.status;
            s.error = std::move(r.error);
            s.body = std::move(r.body);
            s.received = r.received;
            s.texture = std::move(r.texture);
            if (undelivered) --undelivered;
            if (!s.ok && !quiet && log && s.error != "cancelled") log->warning("fetch failed: " + s.url + ": " + s.error);
        }
    }
};

Http::Http(HttpOptions opts, Log* log) : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->opts = opts;
    impl_->log = log;
    // The multi handle, options and log must be in place before the thread starts, because run
    // uses the handle at once.
    impl_->multi = curl_multi_init();
    impl_->worker = std::thread([this] { impl_->run(); });
}

Http::~Http() {
    // The flag is set before the wake-up, so the worker sees it when its poll returns. Only after
    // the join can the last results be delivered and the multi handle freed.
    impl_->stopping = true;
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
    impl_->deliver(true);  // holders of a handle see it ended
    curl_multi_cleanup(impl_->multi);
}

Fetch Http::fetch(const std::string& url, FetchKind kind) {
    Fetch f;
    f.s_ = std::make_shared<Fetch::State>();
    f.s_->url = url;
    f.s_->kind = kind;
    ++impl_->undelivered;
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        // Counted before the request can end, so endedCount never overtakes startedCount and
        // waitIdle does not take a fetch just begun for finished.
        ++impl_->startedCount;
    }
    if (!hasWebScheme(url)) {
        // Never reaches the client: other schemes could read files or talk to other services.
        impl_->finish({f.s_, false, 0, url.empty() ? "refused: no address" : "refused: only http and https are fetched"});
        return f;
    }
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        impl_->queue.push_back({f.s_, impl_->opts});
    }
    curl_multi_wakeup(impl_->multi);
    return f;
}

void Http::poll() { impl_->deliver(false); }

size_t Http::pending() const { return impl_->undelivered; }

// Waits for the worker's part only; done() stays false until poll runs. Returns false when the
// time runs out, and the fetch carries on.
bool Http::waitFinished(const Fetch& f, double maxSeconds) {
    if (!f.s_) return true;
    std::unique_lock<std::mutex> lock(impl_->m);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    return impl_->cv.wait_until(lock, until, [&] { return f.s_->workerDone; });
}

bool Http::waitIdle(double maxSeconds) {
    std::unique_lock<std::mutex> lock(impl_->m);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    return impl_->cv.wait_until(lock, until, [&] { return impl_->endedCount == impl_->startedCount; });
}

bool Http::wait(const Fetch& f, double maxSeconds) {
    bool ended = waitFinished(f, maxSeconds);
    // Delivers every finished result, not just that of f, and does so after a timeout too.
    poll();
    return ended;
}

const HttpOptions& Http::options() const { return impl_->opts; }
// Each request took its own copy of the options in fetch, so a change affects later fetches only.
void Http::setOptions(const HttpOptions& o) { impl_->opts = o; }

}  // namespace tw
