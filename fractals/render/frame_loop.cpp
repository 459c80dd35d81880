/*
 * Runs a render thread that draws the current scene into frames and swaps each finished one into
 * front_ for the window to paint. Callers on other threads change scene, size, pause and camera
 * under mutex_, set restart_ and abandon_, and notify wake_: restart_ wakes the thread early,
 * abandon_ lets the renderer give up the frame in progress. While moving, a ResolutionController
 * fits the frame size to a thirty-per-second budget; while paused or held, StillRefinement adds
 * jittered samples until done and the thread sleeps. Time freezes by keeping paused_at_ and
 * shifting scene_start_ on resume.
 */
#include "frame_loop.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "resolution_controller.h"
#include "scratch.h"
#include "still_refinement.h"

namespace fractals {

namespace {

using Clock = std::chrono::steady_clock;

// Frames start no sooner than this apart: a little over thirty a second.
constexpr auto kFrameInterval = std::chrono::milliseconds(30);
// The time of a frame at thirty a second. The resolution controller fills
// most of it with drawing; showing a frame overlaps drawing the next.
constexpr double kFrameBudgetMs = 1000.0 / 30.0;

// Returns the memory freed by the heap to the system, so that a window that
// shrinks takes less memory again.
void give_back_free_memory()
{
#if defined(__GLIBC__)
    // A pad of 0 keeps no spare memory at the top of the heap.
    malloc_trim(0);
#endif
}

// Whether no window still paints `frame`: once swapped out, only the render
// thread can take a new hold of it, so a lone owner stays alone.
bool owned_here(const std::shared_ptr<Frame>& frame)
{
    // One owner means only the render thread holds it; more means a painter still has its own
    // copy.
    if (!frame || frame.use_count() != 1) return false;
    std::atomic_thread_fence(std::memory_order_acquire);  // the painter's reads are over
    return true;
}

}  // namespace

FrameLoop::FrameLoop(int scene, std::function<void()> frame_ready, unsigned threads)
    : renderer_(threads),
      frame_ready_(std::move(frame_ready)),
      scene_(scene),
      scene_start_(Clock::now()),
      thread_([this] { run(); })
{}

FrameLoop::~FrameLoop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // abandon_ stops the renderer mid-frame; stopping_ makes run return at its next wait.
        abandon_ = true;  // closing should not wait for a whole frame
    }
    wake_.notify_all();
    // The thread is joined before any member it uses is destroyed.
    thread_.join();
}

void FrameLoop::set_scene(int scene)
{
    {
        std::lock_guard lock(mutex_);
        scene_ = scene;
        // A new scene starts at time 0 on its own path: pause, hold and the user's camera all go.
        restart_ = true;
        scene_start_ = Clock::now();
        paused_at_ = 0.0;
        held_ = false;
        user_camera_.reset();
        abandon_ = true;
    }
    wake_.notify_all();
}

int FrameLoop::scene() const
{
    std::lock_guard lock(mutex_);
    return scene_;
}

void FrameLoop::resize(int width, int height)
{
    {
        std::lock_guard lock(mutex_);
        width = std::max(1, width);
        height = std::max(1, height);
        // An unchanged size returns without waking the thread, so no frame is redrawn.
        if (width == width_ && height == height_) return;
        width_ = width;
        height_ = height;
        restart_ = true;
        abandon_ = true;
    }
    wake_.notify_all();
}

double FrameLoop::seconds_locked() const
{
    // Frozen time reads the saved moment; otherwise it is the time since scene_start_.
    return paused_ || held_ ? paused_at_
                            : std::chrono::duration<double>(Clock::now() - scene_start_).count();
}

void FrameLoop::freeze_locked(bool paused, bool held)
{
    // Only a change between frozen and running moves the clock, so pausing while held changes
    // nothing. Paused at 12.5 s and resumed at wall time T, scene_start_ becomes T - 12.5 s and
    // time carries on from 12.5.
    const bool was_frozen = paused_ || held_, frozen = paused || held;
    const auto now = Clock::now();
    if (frozen && !was_frozen)
        paused_at_ = std::chrono::duration<double>(now - scene_start_).count();
    if (!frozen && was_frozen) {
        scene_start_ = now - std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(paused_at_));
    }
    paused_ = paused;
    held_ = held;
    // Set even when the frozen state is unchanged, so a still picture restarts its refinement.
    restart_ = true;
}

void FrameLoop::set_paused(bool paused)
{
    {
        std::lock_guard lock(mutex_);
        if (paused == paused_) return;
        freeze_locked(paused, held_);
    }
    wake_.notify_all();
}

bool FrameLoop::paused() const
{
    std::lock_guard lock(mutex_);
    return paused_;
}

FrameLoop::UserCamera* FrameLoop::grab_locked()
{
    // A first grab starts from the animation's path at this moment; a grab after letting go starts
    // where the animation has carried the released camera, so the view does not jump.
    const double now = seconds_locked();
    if (!user_camera_) {
        std::unique_ptr<SceneCamera> camera = scene_camera(scene_, renderer_);
        camera->grab(camera->path_at(now));
        user_camera_.emplace(UserCamera{std::move(camera), true, now});
    } else if (!user_camera_->held) {
        user_camera_->camera->grab(view_at_locked(now));
        user_camera_->held = true;
        user_camera_->seconds = now;
    }
    // Grabbing freezes time until let_go.
    if (!held_) freeze_locked(paused_, true);
    return &*user_camera_;
}

OrbitView FrameLoop::view_at_locked(double seconds) const
{
    const UserCamera& user = *user_camera_;
    // While held, time is frozen and each move sets seconds to it, so elapsed is 0 and the view is
    // the camera's own; after letting go, elapsed grows and carried_on moves it on.
    return user.camera->carried_on(user.camera->view(), seconds - user.seconds);
}

void FrameLoop::camera_moved_locked()
{
    // The camera's view now holds at this moment, the start from which carried_on later counts.
    user_camera_->seconds = seconds_locked();
    restart_ = true;
    abandon_ = true;
}

void FrameLoop::orbit(float dx, float dy)
{
    {
        std::lock_guard lock(mutex_);
        grab_locked()->camera->turn(dx, dy, width_, height_);
        camera_moved_locked();
    }
    wake_.notify_all();
}

void FrameLoop::pan(float dx, float dy)
{
    {
        std::lock_guard lock(mutex_);
        grab_locked()->camera->pan(dx, dy, width_, height_);
        camera_moved_locked();
    }
    wake_.notify_all();
}

void FrameLoop::zoom(float steps, float x, float y)
{
    {
        std::lock_guard lock(mutex_);
        grab_locked()->camera->zoom(steps, x, y, width_, height_);
        camera_moved_locked();
    }
    wake_.notify_all();
}

FrameLoop::Moment FrameLoop::moment() const
{
    std::lock_guard lock(mutex_);
    Moment moment{scene_, seconds_locked(), std::nullopt};
    // Without a user camera, view stays empty and the animation's path gives the camera.
    if (user_camera_) moment.view = view_at_locked(moment.seconds);
    return moment;
}

bool FrameLoop::camera_held() const
{
    std::lock_guard lock(mutex_);
    return held_;
}

void FrameLoop::let_go()
{
    {
        std::lock_guard lock(mutex_);
        if (!held_) return;
        // The camera is kept, not reset, so the animation carries it on from where it was left.
        if (user_camera_) user_camera_->held = false;
        freeze_locked(paused_, false);
    }
    wake_.notify_all();
}

void FrameLoop::reset_view()
{
    {
        std::lock_guard lock(mutex_);
        // The animation's path takes over again from the current time; a pause stays.
        user_camera_.reset();
        freeze_locked(paused_, false);
        abandon_ = true;
    }
    wake_.notify_all();
}

void FrameLoop::with_front_frame(const std::function<void(const Frame&)>& paint)
{
    std::shared_ptr<const Frame> front;
    {
        std::lock_guard lock(mutex_);
        front = front_;
    }
    // paint runs outside the lock; the local pointer keeps the frame alive while the thread swaps
    // a new one in.
    paint(*front);
}

void FrameLoop::run()
{
    // The frame being drawn; a spare for when a window still paints the one
    // that was swapped out.
    std::shared_ptr<Frame> back = std::make_shared<Frame>(), spare;
    ResolutionController resolution(kFrameBudgetMs);
    StillRefinement refinement;
    int drawn_scene = -1, drawn_width = 0, drawn_height = 0;
    bool was_still = false;
    bool trim_after_frame = false;
    auto next_frame = Clock::now();
    for (;;) {
        int scene = 0, width = 0, height = 0;
        double seconds = 0.0;
        bool still = false, changed = false;
        std::optional<OrbitView> view;
        {
            std::unique_lock lock(mutex_);
            // Wakes at the next frame's time, or sooner on a restart or stop.
            wake_.wait_until(lock, next_frame, [&] { return stopping_ || restart_; });
            if (stopping_) return;
            changed = restart_;
            restart_ = false;
            // Cleared before drawing, so a cancel that this wait already answered does not stop
            // the new frame.
            abandon_ = false;
            scene = scene_;
            width = width_;
            height = height_;
            still = paused_ || held_;
            seconds = seconds_locked();
            if (user_camera_) view = view_at_locked(seconds);
        }
        if (scene != drawn_scene || width != drawn_width || height != drawn_height) {
            // The resolution controller is retargeted only when scene or size changes.
            resolution.set_target(width, height, scene);
            drawn_scene = scene;
            drawn_width = width;
            drawn_height = height;
        }
        // Refinement restarts at the controller's current level on becoming still, or on any
        // change while still.
        if (still && (changed || !was_still)) refinement.restart(resolution.level());
        // Leaving still frees the refinement's buffers and trims memory after the frame.
        if (!still && was_still) {
            refinement.release();
            trim_after_frame = true;
        }
        was_still = still;
        if (still && refinement.done()) {
            // Any change sets restart_ and notifies, which ends this wait early.
            next_frame =
                Clock::now() + std::chrono::hours(1);  // nothing to draw until something changes
            continue;
        }
        const FrameSize size =
            still ? resolution.frame_size_at(refinement.level()) : resolution.frame_size();
        const auto started = Clock::now();
        // A back frame still painted elsewhere is set aside for the spare; failing both, a new
        // frame is made.
        if (!owned_here(back)) {
            std::swap(back, spare);
            if (!owned_here(back)) back = std::make_shared<Frame>();
        }
        back->width = size.width;
        back->height = size.height;
        back->target_width = width;
        back->target_height = height;
        back->scene = scene;
        // A true result from fit_scratch schedules a trim after this frame.
        trim_after_frame |= fit_scratch(back->pixels, static_cast<std::size_t>(size.pixels()));
        FrameView frame_view{back->pixels.data(), back->width, back->height, back->width};
        if (still) {
            frame_view.sample_x = refinement.sample_x();
            frame_view.sample_y = refinement.sample_y();
        }
        // False when abandon_ was set: nothing is swapped, and the earlier front frame stays on
        // screen.
        if (!renderer_.render(scene, seconds, frame_view, &abandon_, view ? &*view : nullptr)) {
            continue;  // a new scene or size is waiting
        }
        const double took =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // Moving frames are one sample; still ones carry the refinement's count, at least 1.
        back->samples = still ? std::max(1, refinement.add(back->pixels)) : 1;
        const int samples = back->samples;
        {
            std::lock_guard lock(mutex_);
            // Swapped under the lock: the old front becomes the next back frame.
            std::shared_ptr<const Frame> shown = std::move(back);
            std::swap(front_, shown);
            back = std::const_pointer_cast<Frame>(std::move(shown));
        }
        frame_ready_();
        if (log_) {
            const auto state = !still              ? FrameLog::State::kMoving
                               : refinement.done() ? FrameLog::State::kFinished
                                                   : FrameLog::State::kStill;
            log_->frame(std::chrono::duration<double, std::milli>(Clock::now() - created_).count(),
                        scene, size.width, size.height, width, height, samples, state);
        }
        // Only moving frames feed the controller; still frames are drawn at the refinement's
        // levels and would skew its timing.
        if (!still) resolution.frame_done(took);
        // The picture is done: whatever a larger one needed goes back too.
        if (still && refinement.done()) trim_after_frame = true;
        if (trim_after_frame) {
            // The old front frame goes as well, and the renderer has fitted its
            // scratch memory to the new size by now.
            if (owned_here(back))
                fit_scratch(back->pixels, static_cast<std::size_t>(size.pixels()));
            spare.reset();
            give_back_free_memory();
            trim_after_frame = false;
        }
        // A still picture is sharpened as fast as it can be.
        next_frame = still ? Clock::now() : started + kFrameInterval;
    }
}

}  // namespace fractals
