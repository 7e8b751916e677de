// Fetches against a real server on 127.0.0.1: answers, failures, caps, schemes, shutdown,
// and the frame in which a waiting routine resumes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/TestImages.h"
#include "support/TestServer.h"
#include "platform/Behaviour.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

constexpr double kMaxWait = 15;  // a safety limit against hangs, never a speed check

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server.routes();
        r.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        r.Get("/404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        r.Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        r.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server.waitAtGate();
            res.set_content("late", "text/plain");
        });
        r.Get("/big-announced", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300u << 10, 'x'), "text/plain");
        });
        r.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: only the client's own count can stop it.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= (4u << 20)) {
                    sink.done();
                    return true;
                }
                std::string chunk(32u << 10, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        r.Get("/to-text", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/text")); });
        r.Get("/loop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/loop")); });
        r.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            std::vector<uint8_t> px = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
            res.set_content(twtest::makePng(2, 2, PNG_COLOR_TYPE_RGB, px), "image/png");
        });
        r.Get("/not-an-image", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>sorry</html>", "image/png");
        });
        server.start();
        ASSERT_GT(server.port(), 0);
    }

    std::unique_ptr<tw::Http> makeHttp(long timeoutMs = 5000) {
        tw::HttpOptions o;
        o.connectTimeoutMs = 5000;
        o.timeoutMs = timeoutMs;
        return std::make_unique<tw::Http>(o, &log);
    }

    twtest::TestServer server;
    tw::Log log;
};

TEST_F(HttpTest, TextFetchDeliversBodyAndStatusAtPoll) {
    auto http = makeHttp();
    tw::Fetch f = http->fetchText(server.url("/text"));
    EXPECT_FALSE(f.done());
    ASSERT_TRUE(http->waitFinished(f, kMaxWait));
    EXPECT_FALSE(f.done()) << "results are handed over only by poll()";
    http->poll();
    ASSERT_TRUE(f.done());
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(f.status(), 200);
    EXPECT_EQ(f.body(), "hello");
    EXPECT_TRUE(f.error().empty());
    EXPECT_EQ(http->pending(), 0u);
}

TEST_F(HttpTest, FailuresEndNotOkWithErrorTextEmptyBodyAndALogLine) {
    struct Case {
        const char* path;
        tw::FetchKind kind;
        const char* errorFragment;
        long status;
    };
    // path, kind, expected error fragment, expected status
    const Case cases[] = {
        {"/404", tw::FetchKind::Document, "HTTP 404 Not Found", 404},          // client error keeps its reason
        {"/500", tw::FetchKind::Document, "HTTP 500", 500},                    // server error
        {"/big-announced", tw::FetchKind::Document, "larger than the cap", 200},  // length announced past the cap
        {"/big-chunked", tw::FetchKind::Document, "larger than the cap", 200},    // no length: the write callback stops it
        {"/to-file", tw::FetchKind::Document, "refused", 302},                // redirect leaves http and https
        {"/loop", tw::FetchKind::Document, "too many redirects", 302},        // redirects capped
        {"/not-an-image", tw::FetchKind::Image, "not a PNG or JPEG image", 200},  // an image that is not one
    };
    auto http = makeHttp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        tw::Fetch f = http->fetch(server.url(c.path), c.kind);
        ASSERT_TRUE(http->wait(f, kMaxWait));
        ASSERT_TRUE(f.done());
        EXPECT_FALSE(f.ok());
        EXPECT_NE(f.error().find(c.errorFragment), std::string::npos) << f.error();
        EXPECT_EQ(f.status(), c.status);
        EXPECT_TRUE(f.body().empty());
        EXPECT_EQ(f.texture(), nullptr);
        EXPECT_TRUE(log.contains("fetch failed: " + server.url(c.path)));
    }
}

TEST_F(HttpTest, OversizedBodyIsCutAtTheCapOfItsKind) {
    auto http = makeHttp();
    tw::Fetch f = http->fetchText(server.url("/big-chunked"));
    ASSERT_TRUE(http->wait(f, kMaxWait));
    EXPECT_FALSE(f.ok());
    EXPECT_LE(f.bytesReceived(), http->options().documentCap);
    // The same answer fits the cap of bundles.
    tw::Fetch b = http->fetchBundle(server.url("/big-chunked"));
    ASSERT_TRUE(http->wait(b, kMaxWait));
    EXPECT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(b.body().size(), 4u << 20);
}

TEST_F(HttpTest, StalledServerEndsInATimeOut) {
    auto http = makeHttp(300);
    tw::Fetch f = http->fetchText(server.url("/stall"));
    ASSERT_TRUE(http->wait(f, kMaxWait));
    EXPECT_FALSE(f.ok());
    EXPECT_NE(f.error().find("timed out"), std::string::npos) << f.error();
    EXPECT_TRUE(f.body().empty());
}

TEST_F(HttpTest, OtherSchemesAreRefusedWithoutARequest) {
    // address that must never reach the client
    const char* urls[] = {
        "file:///etc/passwd",          // reads a local file
        "ftp://127.0.0.1/x",           // another protocol
        "gopher://127.0.0.1/x",        // a protocol that can talk to other services
        "",                            // no address at all
        "127.0.0.1/text",              // no scheme: curl would guess one
    };
    auto http = makeHttp();
    for (const char* u : urls) {
        SCOPED_TRACE(u);
        tw::Fetch f = http->fetchText(u);
        ASSERT_TRUE(http->wait(f, kMaxWait));
        EXPECT_FALSE(f.ok());
        EXPECT_EQ(f.error().rfind("refused", 0), 0u) << f.error();
    }
}

TEST_F(HttpTest, RedirectWithinHttpIsFollowed) {
    auto http = makeHttp();
    tw::Fetch f = http->fetchText(server.url("/to-text"));
    ASSERT_TRUE(http->wait(f, kMaxWait));
    EXPECT_TRUE(f.ok()) << f.error();
    EXPECT_EQ(f.body(), "hello");
    EXPECT_EQ(server.requests("/to-text"), 1);
    EXPECT_EQ(server.requests("/text"), 1);
}

TEST_F(HttpTest, ImageFetchDeliversDecodedTexture) {
    auto http = makeHttp();
    tw::Fetch f = http->fetchImage(server.url("/png"));
    ASSERT_TRUE(http->wait(f, kMaxWait));
    ASSERT_TRUE(f.ok()) << f.error();
    ASSERT_NE(f.texture(), nullptr);
    EXPECT_EQ(f.texture()->width, 2);
    EXPECT_EQ(f.texture()->height, 2);
    EXPECT_EQ(f.texture()->name, server.url("/png"));
}

TEST_F(HttpTest, CancelStopsARunningTransfer) {
    auto http = makeHttp();
    tw::Fetch f = http->fetchText(server.url("/stall"));
    f.cancel();
    ASSERT_TRUE(http->wait(f, kMaxWait));
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.error(), "cancelled");
    EXPECT_FALSE(log.contains("fetch failed")) << "a released fetch is not a failure";
}

TEST_F(HttpTest, DestroyingTheServiceCancelsPendingFetchesAndJoins) {
    auto http = makeHttp();
    tw::Fetch running = http->fetchText(server.url("/stall"));
    tw::Fetch queued = http->fetchText(server.url("/stall"));
    http.reset();  // must not wait for the stalled server
    EXPECT_TRUE(running.done());
    EXPECT_TRUE(queued.done());
    EXPECT_EQ(running.error(), "cancelled");
    EXPECT_EQ(queued.error(), "cancelled");
}

// The order of events around a shutdown while the server holds its answer, before the
// headers or halfway through the body: the service is gone while the server still holds it.
// A destructor that waited would let the server go first (its gate opens by itself after 20 s).
TEST(HttpShutdown, DestroyingTheServiceDoesNotWaitForAServerHoldingItsAnswer) {
    for (const bool midBody : {false, true}) {
        SCOPED_TRACE(midBody ? "halfway through the body" : "before the headers");
        twtest::TestServer server;
        std::mutex m;
        std::condition_variable cv;
        std::vector<std::string> events;
        auto note = [&](const char* e) {
            std::lock_guard<std::mutex> lock(m);
            events.emplace_back(e);
            cv.notify_all();
        };
        server.routes().Get("/held", [&](const httplib::Request&, httplib::Response& res) {
            if (!midBody) {
                note("server holding");
                server.waitAtGate();
                note("server let go");
                res.set_content("late", "text/plain");
                return;
            }
            res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) {
                    const std::string half(16u << 10, 'x');
                    return sink.write(half.data(), half.size());
                }
                // Noted only once the server holds the rest: noted after the first half, a
                // busy machine could let the client go before the second call, which the
                // server then skips for a closed socket.
                note("server holding");
                server.waitAtGate();
                note("server let go");
                sink.done();
                return true;
            });
        });
        server.start();
        ASSERT_GT(server.port(), 0);
        tw::HttpOptions o;
        o.timeoutMs = 60000;  // longer than the gate holds, so only the shutdown ends the fetch
        auto http = std::make_unique<tw::Http>(o);
        tw::Fetch f = http->fetchText(server.url("/held"));
        {
            std::unique_lock<std::mutex> lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(15), [&] { return !events.empty(); }));
        }
        http.reset();
        note("service destroyed");
        EXPECT_TRUE(f.done());
        EXPECT_EQ(f.error(), "cancelled");
        server.stop();  // opens the gate and waits for the handler
        EXPECT_EQ(events, (std::vector<std::string>{"server holding", "service destroyed", "server let go"}));
    }
}

// A routine that fetches and notes the frame it resumed in.
class FetchWaiter : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "FetchWaiter"; }
    tw::Routine run(std::string url) {
        tw::Fetch f = co_await gameObject()->world().http().fetchText(url);
        result = f;
        resumedFrame = gameObject()->world().time().frameCount;
    }
    tw::Fetch result;
    long long resumedFrame = -1;
};

TEST_F(HttpTest, WaitingRoutineResumesInTheFirstFrameAfterTheFetchEnds) {
    tw::WorldOptions o;
    o.memoryPrefs = true;
    o.echoLog = false;
    tw::World world(o);
    auto* waiter = world.createObject("Waiter")->addComponent<FetchWaiter>();
    waiter->startRoutine(waiter->run(server.url("/stall")));
    for (int i = 0; i < 5; ++i) world.frame(1.0f / 60);
    EXPECT_EQ(waiter->resumedFrame, -1) << "still waiting on the stalled server";

    server.openGate();
    ASSERT_TRUE(world.http().waitIdle(kMaxWait));
    EXPECT_EQ(waiter->resumedFrame, -1) << "ended on the worker, but no frame has run since";
    world.frame(1.0f / 60);
    EXPECT_EQ(waiter->resumedFrame, world.time().frameCount);
    EXPECT_TRUE(waiter->result.ok()) << waiter->result.error();
    EXPECT_EQ(waiter->result.body(), "late");
}

}  // namespace
