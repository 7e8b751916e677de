/*
 * Limits the frames queued on the GPU with two fences handed from last_ to previous_, and sleeps
 * out the rest of a frame's period; release has to run before the GL context goes, as the
 * destructor frees no fence.
 */
#include "desktop/FramePacer.h"

#include <epoxy/gl.h>

#include <thread>

namespace {
constexpr GLuint64 kWaitNs = 1'000'000'000;  // a hung driver must not hang the game for ever

void drop(void*& s) {
    if (s) glDeleteSync(static_cast<GLsync>(s));
    s = nullptr;
}
}  // namespace

FramePacer::~FramePacer() = default;

void FramePacer::release() {
    drop(previous_);
    drop(last_);
}

void FramePacer::beforeDraw() {
    if (!previous_) return;
    glClientWaitSync(static_cast<GLsync>(previous_), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
    drop(previous_);
}

void FramePacer::afterDraw() {
    drop(previous_);
    // After frame 5 previous_ fences frame 4, so beforeDraw for frame 6 waits on 4 while 5 may
    // still run.
    previous_ = last_;
    last_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void FramePacer::sleepOut(Clock::time_point frameStart, double period) {
    const auto until = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    if (Clock::now() < until) std::this_thread::sleep_until(until);
}

double FramePacer::periodFor(bool inPlay, bool visible) {
    if (!visible) return 1.0 / kHiddenHz;
    return 1.0 / (inPlay ? kPlayHz : kMenuHz);
}
