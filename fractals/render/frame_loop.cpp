#include "frame_loop.h"

#include <algorithm>

namespace fractals {

namespace {

using Clock = std::chrono::steady_clock;

// The animation is slow; thirty frames a second leave the cores some rest.
constexpr auto kFrameInterval = std::chrono::milliseconds(33);

// A first frame that took longer than this is followed by ones at reduced
// size until the scene is warm, so a key press is answered quickly.
constexpr double kQuickFrameMs = 60.0;

}  // namespace

FrameLoop::FrameLoop(int scene, std::function<void()> frame_ready, unsigned threads)
    : renderer_(threads), frame_ready_(std::move(frame_ready)), scene_(scene), scene_start_(Clock::now()),
      thread_([this] { run(); }) {}

FrameLoop::~FrameLoop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        abandon_ = true;  // closing should not wait for a whole frame
    }
    wake_.notify_all();
    thread_.join();
}

void FrameLoop::set_scene(int scene) {
    {
        std::lock_guard lock(mutex_);
        scene_ = scene;
        restart_ = true;
        scene_start_ = Clock::now();
        abandon_ = true;
    }
    wake_.notify_all();
}

int FrameLoop::scene() const {
    std::lock_guard lock(mutex_);
    return scene_;
}

void FrameLoop::resize(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        width_ = std::max(1, width);
        height_ = std::max(1, height);
        restart_ = true;
    }
    wake_.notify_all();
}

void FrameLoop::with_front_frame(const std::function<void(const Frame&)>& paint) {
    std::lock_guard lock(mutex_);
    paint(front_);
}

void FrameLoop::run() {
    Frame back;
    int divisor = 1;  // frame size divisor while a slow scene warms up
    auto next_frame = Clock::now();
    for (;;) {
        int scene = 0, width = 0, height = 0;
        double seconds = 0.0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, next_frame, [&] { return stopping_ || restart_; });
            if (stopping_) return;
            restart_ = false;
            abandon_ = false;
            scene = scene_;
            width = width_;
            height = height_;
            seconds = std::chrono::duration<double>(Clock::now() - scene_start_).count();
        }
        const auto started = Clock::now();
        back.width = std::max(1, width / divisor);
        back.height = std::max(1, height / divisor);
        back.scene = scene;
        back.pixels.resize(static_cast<std::size_t>(back.width) * static_cast<std::size_t>(back.height));
        if (!renderer_.render(scene, seconds, {back.pixels.data(), back.width, back.height, back.width}, &abandon_)) {
            continue;  // the next scene is waiting
        }
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        {
            std::lock_guard lock(mutex_);
            std::swap(front_, back);
        }
        frame_ready_();
        // Drop to half size while frames are slow, come back when they are quick.
        if (took * divisor * divisor > kQuickFrameMs * 1.5 && divisor < 4) divisor *= 2;
        else if (divisor > 1 && took * 4.0 < kQuickFrameMs) divisor /= 2;
        next_frame = started + kFrameInterval;
    }
}

}  // namespace fractals
