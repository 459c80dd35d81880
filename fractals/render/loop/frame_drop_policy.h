#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace fractals {

// Whether a frame being drawn is thrown away when the camera moves. A drag
// moves the camera every 1 to 16 ms, faster than most frames are drawn: if
// each move dropped the frame in progress, none would ever be finished. So a
// frame of the camera before is finished, unless it only sharpens a still
// picture (worthless once the camera has moved, and larger than a frame
// answering a move) or it has been drawing far longer than a frame should
// and finishing it would take longer than drawing a new one; and never are
// two frames dropped in a row for being late.
class FrameDropPolicy {
public:
    using Clock = std::chrono::steady_clock;

    // A drag must show a new picture at least every 100 ms. The frame loop
    // starts a frame as soon as the one before is shown, and the resolution
    // controller keeps a frame under the 25 ms of a frame at forty a second;
    // moves come at least every 16.7 ms (sixty a second). A frame held up
    // this long is dropped at the next move, and the one after it, never
    // dropped, is shown by 50 + 16.7 + 25 ms. Dropping frames only a little
    // late would throw away work the controller is about to fit anyway.
    // Late is also measured against what frames answering the camera lately
    // took: over 1.6 times their median (48 ms for frames of 30 ms, under the
    // 50). A machine too busy to draw any frame in 50 ms has its frames
    // finished; dropping every other one would halve the pictures it shows.
    static constexpr std::chrono::milliseconds kLate{50};

    explicit FrameDropPolicy(Clock::duration stale_after = kLate)
        : stale_after_(stale_after), late_after_(stale_after)
    {}

    // A frame starts drawing. `sharpening`: it refines a still picture that
    // has already been drawn once since it last changed.
    void frame_started(Clock::time_point now, bool sharpening);
    // The frame in progress has `pixels` to draw: a new one of its size is
    // reckoned from what frames lately took a pixel, not a frame (the
    // resolution controller changes their size as it goes).
    void frame_sized(std::int64_t pixels);
    // The camera moved at `now`: true when the frame in progress should be
    // dropped. `done`: the part of it drawn so far, from 0 to 1. What is left
    // of a late frame is foretold from the pace it has kept, and it is
    // finished unless that comes to clearly more (a fifth) than a new frame
    // would take: as frames answering the camera lately took, a pixel or a
    // frame (or, with none yet, as long as it has taken itself). Dropping a
    // nearly done frame only puts off the next picture. With nothing known
    // of its progress, a late frame is dropped.
    bool camera_moved(Clock::time_point now, double done = 0.0) const;
    // The frame in progress was finished, or given up (for whatever reason).
    // A sharpening frame given up leaves the next one free to be dropped:
    // it was not late, only worthless.
    void frame_ended(bool finished, Clock::time_point now);

private:
    Clock::duration stale_after_;
    Clock::duration late_after_;
    Clock::duration typical_{};                // the median of `recent_`
    std::array<Clock::duration, 5> recent_{};  // frames answering the camera, newest last
    int recent_count_ = 0;
    // Seconds a pixel, of those of `recent_` whose size was told, and their median.
    std::array<double, 5> recent_per_pixel_{};
    int recent_per_pixel_count_ = 0;
    double typical_per_pixel_ = 0.0;
    std::int64_t pixels_ = 0;  // of the frame in progress; 0 until told
    Clock::time_point started_{};
    bool drawing_ = false;
    bool sharpening_ = false;
    bool dropped_last_ = false;
};

}  // namespace fractals
