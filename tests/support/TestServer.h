#pragma once
// A real HTTP server on 127.0.0.1, on a free port, in its own thread. Routes are added
// before start(); every request is counted by path. Handlers that stall wait on a gate the
// test (or the destructor) opens, so the server always stops promptly.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace twtest {

class TestServer {
public:
    TestServer() {
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(m_);
            ++counts_[req.path];
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~TestServer() { stop(); }

    httplib::Server& routes() { return server_; }

    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that is already listening; a test that stops at
        // once would otherwise leave the thread blocked in accept for good.
        for (int i = 0; i < 10000 && port_ > 0 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        openGate();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    int requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_);
        return counts_[path];
    }

    /// For handlers: waits until the gate opens (or a long safety limit passes).
    void waitAtGate() {
        std::unique_lock<std::mutex> lock(m_);
        gateCv_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_; });
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(m_);
        gateOpen_ = true;
        gateCv_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::condition_variable gateCv_;
    bool gateOpen_ = false;
    std::map<std::string, int> counts_;
};

}  // namespace twtest
