#pragma once
// Keeps the loop from running ahead of the GPU and of the eye: at most one frame in flight
// beyond the one being drawn (a fence per frame, waited on before the next is drawn, so a
// driver without vsync or an offscreen target cannot queue hundreds of frames), and a frame
// rate chosen by what is on screen, slept out on the CPU.
#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    /// Before drawing: waits until the GPU has finished the frame before the last one.
    void beforeDraw();
    /// After the frame's commands (and the swap) went out.
    void afterDraw();
    /// Drops the fences; call while the GL context still exists.
    void release();

    /// Sleeps so that frames start at least `period` seconds apart, counted from `frameStart`.
    static void sleepOut(Clock::time_point frameStart, double period);

    /// Frames a second for a screen: play runs at the display's pace, menus and other still
    /// screens at a calm rate, a window nobody sees barely at all.
    static double periodFor(bool inPlay, bool visible);

    static constexpr double kPlayHz = 60, kMenuHz = 20, kHiddenHz = 8;

private:
    void* previous_ = nullptr;  // GLsync of the frame before
    void* last_ = nullptr;      // GLsync of the frame just drawn
};
