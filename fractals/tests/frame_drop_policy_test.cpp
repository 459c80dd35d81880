#include "frame_drop_policy.h"
#include "frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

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
// the machine: five times as slow all along, or, with `stall_ms`, stopped for
// that long once `stall_at` of it is drawn. With `told_progress` the policy
// hears how much of the frame is done at each move, as the loop tells it.
struct HeldUp {
    int every = 0;
    double stall_ms = 0.0;
    double stall_at = 0.0;
    bool told_progress = false;
};

Drag drag(double rate, double cost_ms, HeldUp held_up)
{
    const int hiccup_every = held_up.every;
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
        const bool stalls = hiccup && held_up.stall_ms > 0.0;
        const double work = hiccup && !stalls ? cost_ms * 5.0
                            : answers         ? cost_ms
                                              : cost_ms * (sharpened == 0 ? 2.0 : 4.0);
        const double stall_from = held_up.stall_at * work, stall = stalls ? held_up.stall_ms : 0.0;
        const auto done_at = [&](double time) {
            const double spent = time - started;
            const double worked = spent <= stall_from ? spent : std::max(stall_from, spent - stall);
            return held_up.told_progress ? std::clamp(worked / work, 0.0, 1.0) : 0.0;
        };
        drops.frame_started(at(started), !answers);
        const double ends = started + work + stall;
        bool dropped = false;
        while (next_move < std::min(ends, length)) {
            const double moved = std::max(next_move, t);
            moves_until(moved);
            if (drops.camera_moved(at(moved), done_at(moved))) {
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
            const Drag seen = drag(rate, cost, {});
            SCOPED_TRACE(testing::Message() << rate << " moves/s, frames of " << cost << " ms");
            EXPECT_GE(seen.pictures, 2 * 20) << "at least 20 new pictures a second";
            EXPECT_LE(seen.longest_gap_ms, 100.0);
        }
    }
}

// Frames of the size the resolution controller picks (under the budget of
// 25 ms) and now and then one held up: dropping that one soon enough lets
// its successor keep the gap under 100 ms even at sixty moves a second.
TEST(FrameDropPolicy, AFrameHeldUpIsDroppedInTimeForTheNextToKeepTheGapUnder100Ms)
{
    for (const double rate : {60.0, 125.0, 500.0, 1000.0}) {
        for (const double cost : {10.0, 20.0, 30.0}) {
            const Drag seen = drag(rate, cost, {.every = 7});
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
            const Drag seen = drag(rate, cost, {});
            SCOPED_TRACE(testing::Message() << rate << " moves/s, frames of " << cost << " ms");
            EXPECT_GE(seen.pictures, static_cast<int>(2000.0 / cost) - 2);
            EXPECT_LE(seen.longest_gap_ms, 2.0 * cost);
        }
    }
}

}  // namespace

namespace {

// A frame late for a moment's want of the processor near its end is finished:
// dropping it would put its picture off by a whole frame more. One held up
// all along, or from its start, is still dropped in time.
TEST(FrameDropPolicy, ALateFrameNearlyDoneIsFinishedAndOneBarelyBegunDropped)
{
    FrameDropPolicy drops = policy();
    for (int frame = 0; frame < 5; ++frame) {
        drops.frame_started(at(frame * 40.0), false);
        drops.frame_ended(true, at(frame * 40.0 + 40.0));
    }
    // Late (past 1.6 times the 40 ms of late) but 80 % done: 16 ms to go.
    drops.frame_started(at(1000), false);
    EXPECT_FALSE(drops.camera_moved(at(1070), 0.8));
    EXPECT_FALSE(drops.camera_moved(at(1100), 0.9));
    drops.frame_ended(true, at(1105));

    // Late and a tenth done: a new frame is sooner. Its successor, however
    // slow and however little done, is finished.
    drops.frame_started(at(2000), false);
    EXPECT_FALSE(drops.camera_moved(at(2060), 0.1)) << "not late yet";
    EXPECT_TRUE(drops.camera_moved(at(2070), 0.1));
    drops.frame_ended(false, at(2070));
    drops.frame_started(at(2070), false);
    EXPECT_FALSE(drops.camera_moved(at(2200), 0.05)) << "two in a row";
    drops.frame_ended(true, at(2300));

    // The pace kept so far foretells the rest: half done in 80 ms leaves 80,
    // more than a frame of 40.
    drops.frame_started(at(3000), false);
    EXPECT_TRUE(drops.camera_moved(at(3080), 0.5));
    drops.frame_ended(false, at(3080));

    // With no frame answering the camera yet, the new one is reckoned to take
    // as long as this one has.
    FrameDropPolicy fresh = policy();
    fresh.frame_started(at(0), false);
    EXPECT_FALSE(fresh.camera_moved(at(kStaleMs), 0.6));
    EXPECT_TRUE(fresh.camera_moved(at(kStaleMs), 0.4));

    // Frames lately drawn at a quarter of this one's size, in 10 ms: a new
    // frame of its size is reckoned at 40 ms, not 10.
    FrameDropPolicy grown = policy();
    for (int frame = 0; frame < 5; ++frame) {
        grown.frame_started(at(frame * 10.0), false);
        grown.frame_sized(100'000);
        grown.frame_ended(true, at(frame * 10.0 + 10.0));
    }
    grown.frame_started(at(1000), false);
    grown.frame_sized(400'000);
    EXPECT_FALSE(grown.camera_moved(at(1000 + kStaleMs), 0.7)) << "21 ms to go";
    EXPECT_TRUE(grown.camera_moved(at(1000 + kStaleMs), 0.5)) << "50 ms to go";
}

// Frames of up to 40 ms, and every seventh held up by the machine for 40 ms:
// at three quarters of the way or later it is finished well within 100 ms of
// the picture before; held up from its start, or five times as slow all
// along, it is dropped in time for the next to be. (Five times 40 ms, or
// 40 ms held up before a frame of 40, leave no way under 100 ms: the frame's
// pace says it would end too late to be worth finishing.)
TEST(FrameDropPolicy, AFrameHeldUpNearItsEndIsFinishedAndTheGapStaysUnder100Ms)
{
    struct Case {
        HeldUp held_up;
        std::vector<double> costs;
    };
    const Case cases[] = {
        {{.every = 7, .stall_ms = 40.0, .stall_at = 0.75, .told_progress = true},
         {10.0, 20.0, 30.0, 40.0}},
        {{.every = 7, .stall_ms = 40.0, .stall_at = 0.9, .told_progress = true},
         {10.0, 20.0, 30.0, 40.0}},
        {{.every = 7, .stall_ms = 40.0, .stall_at = 0.0, .told_progress = true},
         {10.0, 20.0, 30.0}},
        {{.every = 7, .told_progress = true}, {10.0, 20.0, 30.0}},
    };
    for (const Case& c : cases) {
        for (const double rate : {60.0, 125.0, 500.0, 1000.0}) {
            for (const double cost : c.costs) {
                const Drag seen = drag(rate, cost, c.held_up);
                SCOPED_TRACE(testing::Message()
                             << rate << " moves/s, frames of " << cost << " ms, held up "
                             << c.held_up.stall_ms << " ms at " << c.held_up.stall_at);
                EXPECT_GE(seen.pictures, 2 * 20);
                EXPECT_LE(seen.longest_gap_ms, 100.0);
            }
        }
    }
}

// Frames that fill the budget of a moving frame, and every seventh held up
// for 65 ms, as long as another program of higher priority was seen to take
// a core on these machines: wherever the hold-up falls in the frame, the drag
// still shows a picture every 100 ms. (With a budget of 33.3 ms the frame
// after a dropped one is shown only 50 + 16.7 + 33.3 ms after the one
// before; and a frame held up at three quarters, its pace slowed by the
// stall, must not be dropped just before it is done.)
TEST(FrameDropPolicy, FramesFillingTheBudgetLeaveRoomForAFrameHeldUpByTheMachine)
{
    for (const double stall_at : {0.0, 0.25, 0.5, 0.75}) {
        for (const double rate : {60.0, 125.0, 500.0, 1000.0}) {
            const Drag seen =
                drag(rate, fractals::kFrameBudgetMs,
                     {.every = 7, .stall_ms = 65.0, .stall_at = stall_at, .told_progress = true});
            SCOPED_TRACE(testing::Message() << rate << " moves/s, held up at " << stall_at);
            EXPECT_GE(seen.pictures, 2 * 20);
            EXPECT_LE(seen.longest_gap_ms, 100.0);
        }
    }
}

}  // namespace
