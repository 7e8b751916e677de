#pragma once
// HTTP fetches of documents, images and asset bundles, on a worker thread so the game
// thread never blocks. Only http and https (redirects included, at most 5 of them), with a
// connect time-out, a total time-out and a size cap per kind that stops the download as
// soon as it is passed. Ended fetches are handed over at the start of a frame (World calls
// poll()), so a routine waiting on one resumes in the first frame after it ended:
//
//   tw::Routine ReadXML::LoadXMLData() {
//       tw::Fetch f = co_await world().http().fetchText(url);
//       if (f.ok()) ... f.body() ...
//   }
#include <cstddef>
#include <memory>
#include <string>

#include "platform/AwaitHandle.h"
#include "platform/ImageDecoder.h"
#include "platform/Texture.h"

namespace tw {

class Log;

enum class FetchKind { Document, Image, Bundle };

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long timeoutMs = 20000;       ///< the whole transfer, redirects included
    size_t documentCap = 256u << 10;
    size_t imageCap = 4u << 20;
    size_t bundleCap = 32u << 20;
    int maxRedirects = 5;
    int maxImageWidth = 4096;
    int maxImageHeight = 4096;
    size_t capFor(FetchKind k) const {
        return k == FetchKind::Document ? documentCap : k == FetchKind::Image ? imageCap : bundleCap;
    }
};

/// A shared handle on one fetch. Copies see the same fetch; a default handle is done and
/// failed. Read it on the game thread only.
class Fetch {
public:
    Fetch() = default;

    bool done() const;                ///< the fetch has ended (seen from the next frame on)
    bool ok() const;                  ///< ended with a 2xx answer within the cap (images: decoded)
    const std::string& error() const; ///< why it failed, e.g. "HTTP 404 Not Found"; empty when ok
    long status() const;              ///< the HTTP status of the last answer; 0 when none came
    const std::string& body() const;  ///< the answer's bytes; empty unless ok
    size_t bytesReceived() const;     ///< bytes taken in, never more than the cap
    /// The decoded picture of an image fetch; null unless ok.
    std::shared_ptr<const Texture> texture() const;
    const std::string& url() const;
    FetchKind kind() const;

    /// Releases the fetch: a transfer still running is stopped and ends as "cancelled".
    void cancel();

    AwaitHandle<Fetch> operator co_await() const { return {*this}; }

    struct State;

private:
    friend class Http;
    std::shared_ptr<State> s_;
};

class Http {
public:
    explicit Http(HttpOptions opts = {}, Log* log = nullptr);
    /// Stops the worker: fetches still queued or running end as "cancelled".
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    Fetch fetch(const std::string& url, FetchKind kind);
    Fetch fetchText(const std::string& url) { return fetch(url, FetchKind::Document); }
    Fetch fetchImage(const std::string& url) { return fetch(url, FetchKind::Image); }
    Fetch fetchBundle(const std::string& url) { return fetch(url, FetchKind::Bundle); }

    /// Game thread: hands over the fetches that ended; failures get a warning in the log.
    void poll();
    /// Fetches started and not yet handed over.
    size_t pending() const;

    /// For tools and tests: blocks this thread until the worker has ended the fetch (without
    /// handing it over) or the seconds run out; false on running out.
    bool waitFinished(const Fetch& f, double maxSeconds);
    /// For tools and tests: waitFinished, then poll().
    bool wait(const Fetch& f, double maxSeconds);
    /// For tools and tests: blocks until every fetch started so far has ended on the worker
    /// (without handing any over) or the seconds run out; false on running out.
    bool waitIdle(double maxSeconds);

    const HttpOptions& options() const;
    /// Applies to fetches started afterwards.
    void setOptions(const HttpOptions& o);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tw
