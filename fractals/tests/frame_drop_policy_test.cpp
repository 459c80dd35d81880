#include "frame_drop_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using fractals::FrameDropPolicy;
using Clock = FrameDropPolicy::Clock;

constexpr double kStaleMs =
    std::chrono::duration<double, std::milli>(FrameDropPolicy::kLate).count();

Clock::time_point at(double ms)
{
    return Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double, std::milli>(ms));
}

FrameDropPolicy policy()
{
    return FrameDropPolicy(at(kStaleMs) - at(0));
}

TEST(FrameDropPolicy, DropsOnlySharpeningOrFarBehindAndNeverTwiceInARow)
{
    FrameDropPolicy drops = policy();
    EXPECT_FALSE(drops.camera_moved(at(0))) << "no frame in progress";

    drops.frame_started(at(0), false);
    EXPECT_FALSE(drops.camera_moved(at(1)));
    EXPECT_FALSE(drops.camera_moved(at(kStaleMs - 1)));
    EXPECT_TRUE(drops.camera_moved(at(kStaleMs))) << "far behind the camera";
    drops.frame_ended(false, at(kStaleMs));

    // However slow, the frame after a dropped one is finished.
    drops.frame_started(at(kStaleMs), true);
    EXPECT_FALSE(drops.camera_moved(at(kStaleMs + 1)));
    EXPECT_FALSE(drops.camera_moved(at(1000)));
    drops.frame_ended(true, at(1000));

    // Sharpening a picture the camera has left is worthless at once.
    drops.frame_started(at(1000), true);
    EXPECT_TRUE(drops.camera_moved(at(1000)));
    drops.frame_ended(false, at(1000));
    drops.frame_started(at(1001), false);
    drops.frame_ended(true, at(1011));
    EXPECT_FALSE(drops.camera_moved(at(1100))) << "finished: nothing in progress";

    // A worthless sharpening frame given up does not shield a late one after it.
    drops.frame_started(at(2000), true);
    EXPECT_TRUE(drops.camera_moved(at(2001)));
    drops.frame_ended(false, at(2001));
    drops.frame_started(at(2001), false);
    EXPECT_TRUE(drops.camera_moved(at(2001 + kStaleMs)));
    drops.frame_ended(false, at(2001 + kStaleMs));

    // On a machine where frames lately took 80 ms, one is late only past
    // 1.6 times that.
    double t = 3000.0;
    for (int frame = 0; frame < 5; ++frame, t += 80.0) {
        drops.frame_started(at(t), false);
        drops.frame_ended(true, at(t + 80.0));
    }
    drops.frame_started(at(t), false);
    EXPECT_FALSE(drops.camera_moved(at(t + 120.0)));
    EXPECT_TRUE(drops.camera_moved(at(t + 128.0)));
}

struct Drag {
    int pictures = 0;  // frames finished of a camera newer than the last one shown
    double longest_gap_ms = 0.0;
};

// A frame loop under a drag that moves the camera `rate` times a second for
// two seconds, drawn as FrameLoop draws a held picture: a frame answering a
// new camera costs `cost_ms`; after it, the unchanged picture is sharpened by
// five frames of two, then four times that cost. The drag starts while the
// still picture before it is being sharpened at its largest. With
// `hiccup_every`, every so many frames answering the camera one is held up by
// the machine and takes five times as long.
Drag drag(double rate, double cost_ms, int hiccup_every = 0)
{
    const double interval = 1000.0 / rate, length = 2000.0;
    FrameDropPolicy drops = policy();
    Drag result;
    double t = 0.0, last_picture = 0.0;
    double next_move = 0.0;
    int camera = 0, drawn_camera = 0, sharpened = 2, answered = 0;
    bool first_frame = true;
    const auto moves_until = [&](double time) {
        while (next_move <= time && next_move < length) {
            ++camera;
            next_move += interval;
        }
    };
    while (t < length) {
        double started = t;
        if (first_frame) {
            started = -5.0;  // already drawing when the drag starts
            first_frame = false;
        } else {
            moves_until(t);
        }
        const bool answers = camera != drawn_camera;
        if (answers) {
            drawn_camera = camera;
            sharpened = 0;
        } else if (sharpened >= 5) {
            t = next_move;  // a finished still picture: nothing to draw
            continue;
        }
        const bool hiccup = answers && hiccup_every > 0 && ++answered % hiccup_every == 0;
        const double cost = hiccup    ? cost_ms * 5.0
                            : answers ? cost_ms
                                      : cost_ms * (sharpened == 0 ? 2.0 : 4.0);
        drops.frame_started(at(started), !answers);
        const double ends = started + cost;
        bool dropped = false;
        while (next_move < std::min(ends, length)) {
            const double moved = std::max(next_move, t);
            moves_until(moved);
            if (drops.camera_moved(at(moved))) {
                dropped = true;
                t = moved;
                break;
            }
        }
        drops.frame_ended(!dropped, at(dropped ? t : ends));
        if (dropped) continue;
        t = ends;
        if (!answers) {
            ++sharpened;
            continue;
        }
        if (t > length) break;
        ++result.pictures;
        result.longest_gap_ms = std::max(result.longest_gap_ms, t - last_picture);
        last_picture = t;
    }
    result.longest_gap_ms = std::max(result.longest_gap_ms, length - last_picture);
    return result;
}

TEST(FrameDropPolicy, ADragAtAnyRateShowsAStreamOfPictures)
{
    for (const double rate : {60.0, 125.0, 250.0, 500.0, 1000.0}) {
        for (const double cost : {10.0, 20.0, 35.0, 45.0}) {
            const Drag seen = drag(rate, cost);
            SCOPED_TRACE(testing::Message() << rate << " moves/s, frames of " << cost << " ms");
            EXPECT_GE(seen.pictures, 2 * 20) << "at least 20 new pictures a second";
            EXPECT_LE(seen.longest_gap_ms, 100.0);
        }
    }
}

// Frames of the size the resolution controller picks (under the budget of
// 33.3 ms) and now and then one held up: dropping that one soon enough lets
// its successor keep the gap under 100 ms even at sixty moves a second.
TEST(FrameDropPolicy, AFrameHeldUpIsDroppedInTimeForTheNextToKeepTheGapUnder100Ms)
{
    for (const double rate : {60.0, 125.0, 500.0, 1000.0}) {
        for (const double cost : {10.0, 20.0, 30.0}) {
            const Drag seen = drag(rate, cost, 7);
            SCOPED_TRACE(testing::Message() << rate << " moves/s, frames of " << cost << " ms");
            EXPECT_GE(seen.pictures, 2 * 20);
            EXPECT_LE(seen.longest_gap_ms, 100.0);
        }
    }
}

// A machine too busy to draw any frame within the 50 ms: its frames are
// finished, not dropped every other one, which would halve the pictures.
TEST(FrameDropPolicy, AMachineSlowForEveryFrameHasThemAllFinished)
{
    for (const double rate : {60.0, 125.0, 500.0, 1000.0}) {
        for (const double cost : {60.0, 80.0}) {
            const Drag seen = drag(rate, cost);
            SCOPED_TRACE(testing::Message() << rate << " moves/s, frames of " << cost << " ms");
            EXPECT_GE(seen.pictures, static_cast<int>(2000.0 / cost) - 2);
            EXPECT_LE(seen.longest_gap_ms, 2.0 * cost);
        }
    }
}

}  // namespace
