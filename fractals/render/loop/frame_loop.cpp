#include "frame_loop.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "resolution_controller.h"
#include "scratch.h"
#include "still_refinement.h"
#include "thread_priority.h"

namespace fractals {

namespace {

using Clock = std::chrono::steady_clock;

// Frames of the window's full size start no sooner than this apart (see
// kFullSizeFramesPerSecond). A frame drawn smaller starts as soon as the one
// before is shown: the resolution controller sizes it to most of the budget,
// and time spent waiting is time the cores could have spent on a sharper
// picture.
constexpr auto kFullSizeInterval = std::chrono::duration_cast<Clock::duration>(
    std::chrono::duration<double>(1.0 / kFullSizeFramesPerSecond));
// A frame still drawing this long after it started is far behind the camera
// (see FrameDropPolicy).
constexpr auto kStaleFrame = std::chrono::duration_cast<Clock::duration>(FrameDropPolicy::kLate);

double ms_since(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// What a frame shows; a still picture is sharpened as long as it stays the same.
struct Picture {
    int scene = 0;
    int width = 0, height = 0;
    double seconds = 0.0;
    std::optional<OrbitView> view;
};

bool same_view(const OrbitView& a, const OrbitView& b)
{
    return a.target.x == b.target.x && a.target.y == b.target.y && a.target.z == b.target.z &&
           a.distance == b.distance && a.azimuth == b.azimuth && a.elevation == b.elevation;
}

bool same_picture(const Picture& a, const Picture& b)
{
    return a.scene == b.scene && a.width == b.width && a.height == b.height &&
           a.seconds == b.seconds && a.view.has_value() == b.view.has_value() &&
           (!a.view || same_view(*a.view, *b.view));
}

// Returns the memory freed by the heap to the system, so that a window that
// shrinks takes less memory again.
void give_back_free_memory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Whether no window still paints `frame`: once swapped out, only the render
// thread can take a new hold of it, so a lone owner stays alone.
bool owned_here(const std::shared_ptr<Frame>& frame)
{
    return frame && frame.use_count() == 1;
}

}  // namespace

FrameLoop::FrameLoop(int scene, std::function<void()> frame_ready, unsigned threads, Timing timing,
                     std::shared_ptr<GpuPath> gpu)
    : renderer_(threads, std::move(gpu)),
      frame_ready_(std::move(frame_ready)),
      timing_(std::move(timing)),
      scene_(scene),
      drop_policy_(kStaleFrame),
      scene_start_(timing_.clock()),
      thread_([this] { run(); })
{}

FrameLoop::~FrameLoop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        abandon_ = true;  // closing should not wait for a whole frame
    }
    wake_.notify_all();
    thread_.join();
}

void FrameLoop::set_scene(int scene)
{
    {
        std::lock_guard lock(mutex_);
        scene_ = scene;
        restart_ = true;
        scene_start_ = timing_.clock();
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
    return paused_ || held_ ? paused_at_
                            : std::chrono::duration<double>(timing_.clock() - scene_start_).count();
}

void FrameLoop::freeze_locked(bool paused, bool held)
{
    const bool was_frozen = paused_ || held_, frozen = paused || held;
    const auto now = timing_.clock();
    if (frozen && !was_frozen)
        paused_at_ = std::chrono::duration<double>(now - scene_start_).count();
    if (!frozen && was_frozen) {
        scene_start_ = now - std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(paused_at_));
    }
    paused_ = paused;
    held_ = held;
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
    // Held first: the camera is taken at the very moment the clock stops,
    // not at a reading of the running clock a little before it.
    if (!held_) freeze_locked(paused_, true);
    const double now = seconds_locked();
    if (!user_camera_) {
        std::unique_ptr<SceneCamera> camera = scene_camera(scene_at(scene_), renderer_);
        camera->grab(camera->path_at(now));
        user_camera_.emplace(UserCamera{std::move(camera), true, now, std::nullopt});
    } else if (!user_camera_->held) {
        user_camera_->camera->grab(view_at_locked(now));
        user_camera_->held = true;
        user_camera_->seconds = now;
        user_camera_->placed.reset();
    }
    let_go_at_ = timing_.clock() + timing_.let_go_after;
    return &*user_camera_;
}

void FrameLoop::hold_locked()
{
    // Taking the camera from the animation's own path would draw the same
    // picture through another route: only hold the moment.
    if (user_camera_) {
        grab_locked();
        return;
    }
    if (!held_) freeze_locked(paused_, true);
    let_go_at_ = timing_.clock() + timing_.let_go_after;
}

OrbitView FrameLoop::view_at_locked(double seconds) const
{
    const UserCamera& user = *user_camera_;
    if (user.placed && seconds == user.seconds) return *user.placed;
    return user.camera->carried_on(user.placed ? *user.placed : user.camera->view(),
                                   seconds - user.seconds);
}

void FrameLoop::camera_moved_locked()
{
    user_camera_->seconds = seconds_locked();
    restart_ = true;
    const auto now = Clock::now();
    const double done = progress_.fraction();
    if (!abandon_ && drop_policy_.camera_moved(now, done)) {
        abandon_ = true;
        drop_ = {true, now, done};
    }
}

void FrameLoop::orbit(float dx, float dy)
{
    {
        std::lock_guard lock(mutex_);
        if (dx == 0.0f && dy == 0.0f) {
            hold_locked();
        } else {
            grab_locked()->camera->turn(dx, dy, width_, height_);
            camera_moved_locked();
        }
    }
    wake_.notify_all();
}

void FrameLoop::pan(float dx, float dy)
{
    {
        std::lock_guard lock(mutex_);
        if (dx == 0.0f && dy == 0.0f) {
            hold_locked();
        } else {
            grab_locked()->camera->pan(dx, dy, width_, height_);
            camera_moved_locked();
        }
    }
    wake_.notify_all();
}

bool FrameLoop::zoom(float steps, float x, float y)
{
    bool at_limit = false;
    {
        std::lock_guard lock(mutex_);
        if (steps == 0.0f) {
            hold_locked();
        } else {
            at_limit = grab_locked()->camera->zoom(steps, x, y, width_, height_);
            camera_moved_locked();
        }
    }
    wake_.notify_all();
    return at_limit;
}

FrameLoop::Moment FrameLoop::moment()
{
    std::lock_guard lock(mutex_);
    if (let_go_if_due_locked()) wake_.notify_all();
    Moment moment{scene_, seconds_locked(), std::nullopt};
    if (user_camera_) moment.view = view_at_locked(moment.seconds);
    return moment;
}

void FrameLoop::show_moment(const Moment& moment)
{
    {
        std::lock_guard lock(mutex_);
        scene_ = moment.scene;
        restart_ = true;
        abandon_ = true;
        paused_ = true;
        held_ = false;
        paused_at_ = moment.seconds;
        user_camera_.reset();
        if (moment.view) {
            std::unique_ptr<SceneCamera> camera = scene_camera(scene_at(scene_), renderer_);
            camera->grab(*moment.view);
            user_camera_.emplace(UserCamera{std::move(camera), false, moment.seconds, moment.view});
        }
    }
    wake_.notify_all();
}

bool FrameLoop::camera_held()
{
    bool held = false, let_go = false;
    {
        std::lock_guard lock(mutex_);
        let_go = let_go_if_due_locked();
        held = held_;
    }
    if (let_go) wake_.notify_all();
    return held;
}

void FrameLoop::let_go()
{
    {
        std::lock_guard lock(mutex_);
        if (!held_) return;
        let_go_locked();
    }
    wake_.notify_all();
}

void FrameLoop::let_go_locked()
{
    if (user_camera_) user_camera_->held = false;
    freeze_locked(paused_, false);
}

bool FrameLoop::let_go_if_due_locked()
{
    if (!held_ || timing_.clock() < let_go_at_) return false;
    let_go_locked();
    return true;
}

FrameLoop::Clock::time_point FrameLoop::let_go_wake_locked() const
{
    if (!held_) return Clock::time_point::max();
    return Clock::now() + std::max(Clock::duration::zero(), let_go_at_ - timing_.clock());
}

void FrameLoop::reset_view()
{
    {
        std::lock_guard lock(mutex_);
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
    paint(*front);
    // Let go under the lock the render thread asks under: once it sees the
    // frame as its own, these reads are over, as a sanitizer can tell too.
    std::lock_guard lock(mutex_);
    front.reset();
}

FrameLoop::Usage FrameLoop::usage() const
{
    Usage usage;
    {
        std::lock_guard lock(mutex_);
        usage = usage_;
    }
    usage.threads_busy = renderer_.busy_time();
    usage.threads = renderer_.threads();
    return usage;
}

void FrameLoop::set_visible(bool visible)
{
    {
        std::lock_guard lock(mutex_);
        visible_ = visible;
    }
    wake_.notify_all();
}

void FrameLoop::run()
{
    put_this_thread_below_the_desktop();
    // The frame being drawn; a spare for when a window still paints the one
    // that was swapped out.
    std::shared_ptr<Frame> back = std::make_shared<Frame>(), spare;
    ResolutionController resolution(kFrameBudgetMs);
    StillRefinement refinement;
    int drawn_scene = -1, drawn_width = 0, drawn_height = 0;
    Picture refined;  // the still picture being sharpened, while `sharpening_picture`
    bool sharpening_picture = false;
    bool trim_after_frame = false;
    auto next_frame = Clock::now();
    bool idle = false;  // the last time round had nothing to draw
    for (;;) {
        Picture picture;
        bool still = false, first_of_still = false, sharpening = false;
        Clock::time_point started;
        {
            std::unique_lock lock(mutex_);
            const auto waits_from = Clock::now();
            if (!idle && next_frame > waits_from) ++usage_.paced;
            wake_.wait(lock, [&] { return stopping_ || visible_; });
            wake_.wait_until(lock, std::min(next_frame, let_go_wake_locked()),
                             [&] { return stopping_ || restart_; });
            if (stopping_) return;
            if (!idle) usage_.waiting += Clock::now() - waits_from;
            let_go_if_due_locked();
            restart_ = false;
            abandon_ = false;
            still = paused_ || held_;
            picture.scene = scene_;
            picture.width = width_;
            picture.height = height_;
            picture.seconds = seconds_locked();
            if (user_camera_) picture.view = view_at_locked(picture.seconds);
            if (picture.scene != drawn_scene || picture.width != drawn_width ||
                picture.height != drawn_height) {
                resolution.set_target(picture.width, picture.height, picture.scene);
                drawn_scene = picture.scene;
                drawn_width = picture.width;
                drawn_height = picture.height;
            }
            // A call that leaves the picture as it was (a let-go while paused,
            // say) must not throw away what has been sharpened.
            first_of_still = still && !(sharpening_picture && same_picture(refined, picture));
            if (first_of_still) refinement.restart(resolution.level());
            sharpening = still && !first_of_still;
            idle = sharpening && refinement.done();
            if (idle) ++usage_.rests;
            // Told here, under the lock the gestures take, not under one more.
            started = Clock::now();
            if (!idle) {
                progress_.start(0);
                drop_ = {};
                drop_policy_.frame_started(started, sharpening);
            }
        }
        if (first_of_still) {
            refined = picture;
            sharpening_picture = true;
        }
        if (!still && sharpening_picture) {
            refinement.release();
            sharpening_picture = false;
            trim_after_frame = true;
        }
        if (idle) {
            next_frame =
                Clock::now() + std::chrono::hours(1);  // nothing to draw until something changes
            continue;
        }
        const FrameSize size =
            still ? resolution.frame_size_at(refinement.level()) : resolution.frame_size();
        bool fresh_buffer = false;
        {
            std::lock_guard lock(mutex_);
            drop_policy_.frame_sized(size.pixels());
            if (!owned_here(back)) {
                std::swap(back, spare);
                fresh_buffer = !owned_here(back);
            }
        }
        if (fresh_buffer) back = std::make_shared<Frame>();
        back->width = size.width;
        back->height = size.height;
        back->target_width = picture.width;
        back->target_height = picture.height;
        back->scene = picture.scene;
        trim_after_frame |= fit_scratch(back->pixels, static_cast<std::size_t>(size.pixels()));
        FrameView frame_view{back->pixels.data(), back->width, back->height, back->width};
        if (still) refinement.mark(frame_view);
        const bool finished =
            renderer_.render(scene_at(picture.scene), picture.seconds, frame_view, &abandon_,
                             picture.view ? &*picture.view : nullptr, &progress_);
        const auto drawing = Clock::now() - started;
        const double took = std::chrono::duration<double, std::milli>(drawing).count();
        if (!finished) {
            bool same_target = false;
            Drop drop;
            {
                std::lock_guard lock(mutex_);
                usage_.drawing += drawing;
                drop_policy_.frame_ended(false, Clock::now());
                same_target =
                    scene_ == picture.scene && width_ == picture.width && height_ == picture.height;
                drop = drop_;
            }
            if (draw_log_) {
                draw_log_->frame(ms_since(created_, Clock::now()), took, size.width, size.height,
                                 sharpening,
                                 drop.dropped ? DrawLog::End::kDropped : DrawLog::End::kGivenUp,
                                 ms_since(created_, drop.at), drop.done);
            }
            // Given up after a gesture for being far too slow: the controller
            // hears of it at once.
            const bool stale =
                std::chrono::duration<double, std::milli>(kStaleFrame).count() <= took;
            if (!sharpening && same_target && stale) resolution.frame_done(took);
            continue;  // something newer is waiting
        }
        // Frames of the size the controller chose tell it what they cost.
        if (!sharpening) resolution.frame_done(took);
        back->samples = still ? std::max(1, refinement.add(back->pixels, renderer_.averaged())) : 1;
        const int samples = back->samples;
        {
            std::lock_guard lock(mutex_);
            usage_.drawing += drawing;
            ++usage_.frames;
            drop_policy_.frame_ended(true, Clock::now());
            std::shared_ptr<const Frame> shown = std::move(back);
            std::swap(front_, shown);
            back = std::const_pointer_cast<Frame>(std::move(shown));
        }
        frame_ready_();
        if (draw_log_) {
            draw_log_->frame(ms_since(created_, Clock::now()), took, size.width, size.height,
                             sharpening, DrawLog::End::kShown);
        }
        if (log_) {
            const auto state = !still              ? FrameLog::State::kMoving
                               : refinement.done() ? FrameLog::State::kFinished
                                                   : FrameLog::State::kStill;
            log_->frame(std::chrono::duration<double, std::milli>(Clock::now() - created_).count(),
                        picture.scene, size.width, size.height, picture.width, picture.height,
                        samples, picture.seconds, picture.view, state);
        }
        // The picture is done: whatever a larger one needed goes back too.
        if (still && refinement.done()) trim_after_frame = true;
        if (trim_after_frame) {
            // The old front frame goes as well, and the renderer has fitted its
            // scratch memory to the new size by now.
            bool owned = false;
            {
                std::lock_guard lock(mutex_);
                owned = owned_here(back);
            }
            if (owned) fit_scratch(back->pixels, static_cast<std::size_t>(size.pixels()));
            spare.reset();
            give_back_free_memory();
            trim_after_frame = false;
        }
        // A still picture is sharpened as fast as it can be.
        next_frame = still || !resolution.full_size() ? Clock::now() : started + kFullSizeInterval;
    }
}

}  // namespace fractals
