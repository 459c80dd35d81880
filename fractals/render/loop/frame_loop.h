#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "draw_log.h"
#include "frame.h"
#include "frame_drop_policy.h"
#include "frame_log.h"
#include "let_go_hold.h"
#include "renderer.h"
#include "scene_camera.h"

namespace fractals {

// Frames drawn at the window's full size come at most this often: as often
// as a screen shows them, so that a window the cores draw in full with time
// to spare moves more smoothly rather than leaving them idle, yet no frame is
// drawn that a screen would not show.
inline constexpr double kFullSizeFramesPerSecond = 60.0;

// The time of a frame that moves, at forty a second. The resolution
// controller sizes frames drawn smaller than the window to fill most of it;
// showing a frame overlaps drawing the next. Thirty a second would leave a
// drag no room under its 100 ms between pictures for a frame held up by the
// machine (see FrameDropPolicy::kLate).
inline constexpr double kFrameBudgetMs = 1000.0 / 40.0;

// The let-go hold, and the clock the animation and the hold are measured by:
// a test gives a clock of its own.
struct FrameLoopTiming {
    std::chrono::milliseconds let_go_after = let_go_hold_from_environment();
    std::function<std::chrono::steady_clock::time_point()> clock = [] {
        return std::chrono::steady_clock::now();
    };
};

// Renders the current fractal over and over on a thread of its own, into a
// back buffer that is swapped with the front one only when complete, so a
// window never sees half a frame and its own thread never waits on a render.
// Toolkit-neutral: a window layer asks for a size and a scene, is told when
// a frame is ready, and paints the front frame.
class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;
    using Timing = FrameLoopTiming;

    // `frame_ready` runs on the render thread after each swap; it should only
    // ask the window to repaint.
    FrameLoop(int scene, std::function<void()> frame_ready, unsigned threads = 0,
              Timing timing = {}, std::shared_ptr<GpuPath> gpu = nullptr);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Switches fractal; its animation starts from the beginning. The first
    // frame of the new fractal is drawn at once, at a reduced size if need be.
    void set_scene(int scene);
    int scene() const;
    // A new window size, in device pixels: like a new scene, the frame in
    // progress is dropped and the first one of the new size drawn at once.
    void resize(int width, int height);

    // Stops the animation where it is, or lets it go on from there. A paused
    // picture is sharpened to the full size and then four samples a pixel,
    // after which nothing more is drawn until something changes.
    void set_paused(bool paused);
    bool paused() const;

    // Mouse gestures, in device pixels of the window (see SceneCamera): the
    // marched fractals and the point cloud orbit, the island is flown over.
    // The first takes the camera from the animation, which holds still until
    // let_go(), or until Timing::let_go_after has passed without a gesture.
    // A gesture only moves the camera the next frame uses: the frame being
    // drawn is finished, unless FrameDropPolicy says otherwise.
    void orbit(float dx, float dy);
    void pan(float dx, float dy);
    // True when the wheel was refused: the camera is as close as the
    // numbers allow (the window says so for a moment).
    bool zoom(float steps, float x, float y);
    // Lets go first if the hold is over.
    bool camera_held();
    // The animation goes on, from where the user left the camera. A still
    // picture that this leaves as it was is not drawn again.
    void let_go();
    // The animation's own camera path again.
    void reset_view();

    // A window that cannot be seen (minimised, covered, off every screen)
    // has nothing drawn for it: the frame in progress is finished, then
    // nothing until it is visible again, when drawing goes on at once.
    void set_visible(bool visible);

    // What the window shows at this moment, to be drawn again elsewhere.
    struct Moment {
        int scene = 0;
        double seconds = 0.0;
        std::optional<OrbitView> view;  // the user's camera, if any
    };
    Moment moment();
    // Goes to `moment` (a saved picture's, say), switching fractal if need
    // be, and pauses there: the still then sharpens to what was saved there.
    // Until a gesture moves it, the camera is `moment.view` exactly.
    void show_moment(const Moment& moment);

    // Calls `paint` with the newest complete frame (possibly empty). The frame
    // stays whole while `paint` runs, yet drawing goes on meanwhile: a window
    // that takes its time to scale a frame never holds up the next one.
    void with_front_frame(const std::function<void(const Frame&)>& paint);

    // What the render thread has done so far, for benchmarks: frames shown,
    // those whose start waited for the frame rate, the time on the clock it
    // spent drawing (dropped frames too) and waiting with something to draw,
    // and the time its threads spent in jobs; and how often it found nothing
    // to draw and slept until something changed (a test waits for that).
    struct Usage {
        int frames = 0;
        int paced = 0;
        int rests = 0;
        std::chrono::nanoseconds drawing{0};
        std::chrono::nanoseconds waiting{0};
        std::chrono::nanoseconds threads_busy{0};
        unsigned threads = 1;
    };
    Usage usage() const;

private:
    // The camera as the user left it, and when: from there the animation
    // carries it on.
    struct UserCamera {
        std::unique_ptr<SceneCamera> camera;
        bool held = false;
        double seconds = 0.0;
        // Where show_moment put the camera, kept as given until a gesture.
        std::optional<OrbitView> placed;
    };

    void run();
    double seconds_locked() const;
    void freeze_locked(bool paused, bool held);
    // Starts a gesture: the user's camera, taken from the animation if need be.
    UserCamera* grab_locked();
    // A gesture that moves nothing: the camera is held where it is.
    void hold_locked();
    void camera_moved_locked();
    void let_go_locked();
    // Lets go once the hold is over; true if it did.
    bool let_go_if_due_locked();
    // When the render thread must wake to let go, on the steady clock.
    Clock::time_point let_go_wake_locked() const;
    // The user's camera `seconds` into the animation.
    OrbitView view_at_locked(double seconds) const;

    Renderer renderer_;
    std::function<void()> frame_ready_;
    const Timing timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<const Frame> front_ = std::make_shared<Frame>();
    int scene_;
    int width_ = 640, height_ = 480;
    bool restart_ = true;  // a new scene or size wants its first frame now
    std::atomic<bool> abandon_{
        false};  // the frame being drawn is of a scene or size no longer wanted
    bool stopping_ = false;
    bool visible_ = true;
    bool paused_ = false;
    bool held_ = false;       // the user holds the camera
    double paused_at_ = 0.0;  // seconds into the animation, while paused or held
    std::optional<UserCamera> user_camera_;
    Clock::time_point let_go_at_{};  // by timing_.clock, while held
    FrameDropPolicy drop_policy_;
    RenderProgress progress_;  // of the frame being drawn
    // Whether a move of the camera dropped the frame being drawn, when, and
    // how much of it was done then.
    struct Drop {
        bool dropped = false;
        Clock::time_point at{};
        double done = 0.0;
    };
    Drop drop_;
    Usage usage_;
    Clock::time_point scene_start_;  // by timing_.clock
    std::unique_ptr<FrameLog> log_ = FrameLog::from_environment();
    std::unique_ptr<DrawLog> draw_log_ = DrawLog::from_environment();
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    std::thread thread_;  // last: starts after everything above exists
};

}  // namespace fractals
