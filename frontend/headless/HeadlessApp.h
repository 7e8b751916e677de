#pragma once
// The headless frontend: the session's loop at a fixed frame time with no window or audio
// device, ending with the one-line JSON summary on stdout.
#include "session/GameSession.h"

class HeadlessApp {
public:
    explicit HeadlessApp(SessionOptions opts) : opts_(std::move(opts)) {}
    /// Starts, runs to the limit or the --until condition, prints the summary; the exit code.
    int run();

private:
    SessionOptions opts_;
};
