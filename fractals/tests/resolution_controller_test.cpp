#include "resolution_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using fractals::capped_size;
using fractals::FrameSize;
using fractals::ResolutionController;

TEST(CappedSize, KeepsSmallSizesAndShrinksLargeOnesToTheCapInShape)
{
    struct Case {
        int width, height;
        std::int64_t cap;
    };
    const Case cases[] = {{640, 480, 1920 * 1080},
                          {1920, 1080, 1920 * 1080},
                          {4000, 3000, 1920 * 1080},
                          {8000, 6000, 1920 * 1080},
                          {32767, 1, 1000},
                          {3, 100000, 5000},
                          {0, -5, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " cap " << c.cap);
        const FrameSize size = capped_size(c.width, c.height, c.cap);
        const FrameSize whole{std::max(1, c.width), std::max(1, c.height)};
        EXPECT_GE(size.width, 1);
        EXPECT_GE(size.height, 1);
        if (whole.pixels() <= c.cap) {
            EXPECT_EQ(size, whole);
            continue;
        }
        EXPECT_LE(size.pixels(), c.cap);
        EXPECT_GT(size.pixels(), c.cap * 9 / 10);  // not needlessly small
        // Same shape, to within the rounding of one pixel.
        EXPECT_NEAR(static_cast<double>(size.width) / whole.width,
                    static_cast<double>(size.height) / whole.height,
                    1.0 / std::min(size.width, size.height) + 1e-9);
    }
}

// A renderer whose frames cost `ms_per_pixel` with some jitter, as measured
// frame times do.
struct SimulatedRenderer {
    double ms_per_pixel;
    unsigned state = 12345;

    double frame_ms(FrameSize size)
    {
        state = state * 1103515245u + 12345u;
        const double jitter = 0.9 + 0.2 * static_cast<double>((state >> 16) & 0x7fff) / 32767.0;
        return static_cast<double>(size.pixels()) * ms_per_pixel * jitter;
    }
};

constexpr double kBudget = 28.0;

TEST(ResolutionController, SettlesOnTheLargestSizeWithinTheBudgetAndStaysThere)
{
    struct Case {
        int width, height;
        double ms_per_pixel;
    };
    // From a machine where 1920x1080 is easy to one where 640x480 is too much.
    const Case cases[] = {{640, 480, 2e-5},   {640, 480, 3e-4},   {1920, 1080, 1e-5},
                          {1920, 1080, 1e-4}, {1920, 1080, 8e-4}, {8000, 6000, 1e-5},
                          {4000, 3000, 5e-5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.ms_per_pixel << " ms/pixel");
        ResolutionController controller(kBudget);
        SimulatedRenderer renderer{c.ms_per_pixel};
        controller.set_target(c.width, c.height, 0);
        for (int frame = 0; frame < 300; ++frame)
            controller.frame_done(renderer.frame_ms(controller.frame_size()));
        const int settled = controller.level();
        int changes = 0, level = settled;
        for (int frame = 0; frame < 600; ++frame) {
            controller.frame_done(renderer.frame_ms(controller.frame_size()));
            changes += controller.level() != level;
            level = controller.level();
        }
        EXPECT_EQ(changes, 0) << "the size pumps";
        const double settled_ms =
            static_cast<double>(controller.frame_size().pixels()) * c.ms_per_pixel;
        EXPECT_LE(settled_ms, kBudget * 1.1);
        EXPECT_LE(controller.frame_size().pixels(), fractals::kMaxFramePixels);
        if (controller.frame_size() != capped_size(c.width, c.height)) {
            // Twice the pixels would not keep the rate.
            EXPECT_GT(settled_ms * 2.0, kBudget * 0.8) << "settled needlessly small";
        }
    }
}

TEST(ResolutionController, FirstFrameOfANewSizeOrSceneIsPredictedFromEarlierFrames)
{
    ResolutionController controller(kBudget);
    SimulatedRenderer scene0{1e-4}, scene1{1e-5};
    controller.set_target(640, 480, 0);
    for (int frame = 0; frame < 60; ++frame)
        controller.frame_done(scene0.frame_ms(controller.frame_size()));
    controller.set_target(640, 480, 1);
    for (int frame = 0; frame < 60; ++frame)
        controller.frame_done(scene1.frame_ms(controller.frame_size()));

    // Straight to a size that meets the budget, with no slow frame first.
    controller.set_target(4000, 3000, 0);
    EXPECT_LE(static_cast<double>(controller.frame_size().pixels()) * 1e-4 * 1.1, kBudget * 1.2);
    EXPECT_GT(static_cast<double>(controller.frame_size().pixels()) * 1e-4, kBudget * 0.3);
    // The cheaper scene gets a larger first frame at the same window size.
    const auto slow_scene_pixels = controller.frame_size().pixels();
    controller.set_target(4000, 3000, 1);
    EXPECT_GT(controller.frame_size().pixels(), slow_scene_pixels * 4);
}

TEST(ResolutionController, FollowsTheLoadDownQuicklyAndUpSlowly)
{
    ResolutionController controller(kBudget);
    SimulatedRenderer renderer{2.5e-5};
    controller.set_target(1920, 1080, 0);
    for (int frame = 0; frame < 300; ++frame)
        controller.frame_done(renderer.frame_ms(controller.frame_size()));
    const int quiet_level = controller.level();

    renderer.ms_per_pixel *= 3.0;  // another program takes the cores
    for (int frame = 0; frame < 5; ++frame)
        controller.frame_done(renderer.frame_ms(controller.frame_size()));
    EXPECT_GE(controller.level(), quiet_level + 2);
    EXPECT_LE(static_cast<double>(controller.frame_size().pixels()) * renderer.ms_per_pixel,
              kBudget * 1.2);

    renderer.ms_per_pixel /= 3.0;
    const int loaded_level = controller.level();
    for (int frame = 0; frame < 10; ++frame)
        controller.frame_done(renderer.frame_ms(controller.frame_size()));
    EXPECT_EQ(controller.level(), loaded_level) << "one quick moment is not a trend";
    for (int frame = 0; frame < 300; ++frame)
        controller.frame_done(renderer.frame_ms(controller.frame_size()));
    EXPECT_EQ(controller.level(), quiet_level);
}

// The first frame of a scene may carry its setting up; from the second the
// size is measured, so a new window or scene is sharp at once, not seconds
// later a step at a time.
TEST(ResolutionController, ASceneSettlesWithinAFewFramesWhateverItsFirstFrameCost)
{
    struct Case {
        const char* what;
        double first_frame_ms;
        double ms_per_pixel;
    };
    const Case cases[] = {
        {"a first frame ten times the budget, then cheap frames", 10 * kBudget, 1e-5},
        {"a guess far too small for a cheap scene", 5.0, 2e-6},
        {"a guess far too large for a costly scene", 5.0, 4e-4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResolutionController controller(kBudget);
        SimulatedRenderer renderer{c.ms_per_pixel};
        controller.set_target(1920, 1080, 0);
        controller.frame_done(c.first_frame_ms);
        for (int frame = 0; frame < 5; ++frame)
            controller.frame_done(renderer.frame_ms(controller.frame_size()));
        const int early = controller.level();
        for (int frame = 0; frame < 600; ++frame)
            controller.frame_done(renderer.frame_ms(controller.frame_size()));
        EXPECT_LE(std::abs(controller.level() - early), 1)
            << "after six frames at level " << early << ", settled at " << controller.level();
    }
}

// The frame loop's view of the controller on a fake clock: a frame drawn
// smaller than the window starts as soon as the one before is done, one of the
// full size no sooner than 1/60 s after the one before; frames take the scene's
// cost a pixel, with jitter and a slow drift as other programs come and go.
TEST(ResolutionController, FillsTheBudgetFromAboveAndBelowWithoutPumping)
{
    constexpr double kFrameBudget = 1000.0 / 30.0;
    constexpr double kPixels1080p = 1920.0 * 1080.0;
    constexpr double kStep = 1.189207115;  // the pixels of one size to the next, 2^(1/4)
    struct Case {
        const char* what;
        double full_size_ms;  // a 1920x1080 frame, in budgets
        double learned;       // the cost the controller knew before, against the real one
        double drift;         // slow swing of the cost, either way
    };
    const Case cases[] = {
        {"costly, from above", 4.0, 0.25, 0.0},
        {"costly, from below", 4.0, 4.0, 0.0},
        {"between two steps, from above", 1.3, 0.3, 0.0},
        {"between two steps, from below", 1.3, 5.0, 0.0},
        {"very costly, from below", 9.0, 3.0, 0.0},
        {"cheap enough for the full size", 0.8, 6.0, 0.0},
        {"costly, drifting", 2.5, 1.0, 0.08},
        {"between two steps, drifting", 1.7, 0.5, 0.08},
        // Costs a few per cent apart across one step of the sizes: wherever
        // the budget falls between two sizes, the frames fill four fifths of it.
        {"at 1.50 of the budget, from above", 1.50, 0.3, 0.0},
        {"at 1.50 of the budget, from below", 1.50, 4.0, 0.0},
        {"at 1.54 of the budget, from above", 1.54, 0.3, 0.0},
        {"at 1.54 of the budget, from below", 1.54, 4.0, 0.0},
        {"at 1.58 of the budget, from above", 1.58, 0.3, 0.0},
        {"at 1.58 of the budget, from below", 1.58, 4.0, 0.0},
        {"at 1.62 of the budget, from above", 1.62, 0.3, 0.0},
        {"at 1.62 of the budget, from below", 1.62, 4.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double ms_per_pixel = c.full_size_ms * kFrameBudget / kPixels1080p;
        ResolutionController controller(kFrameBudget);
        SimulatedRenderer renderer{ms_per_pixel * c.learned};
        controller.set_target(1920, 1080, 0);
        for (int frame = 0; frame < 100; ++frame)
            controller.frame_done(renderer.frame_ms(controller.frame_size()));
        // The scene's cost changes, or a new window of it opens.
        controller.set_target(1920, 1080, 0);
        double clock_ms = 0.0, last_change_ms = -1.0, settled_ms_sum = 0.0;
        int changes_after_2s = 0, returns_after_2s = 0, settled_frames = 0;
        FrameSize size = controller.frame_size(), left = size;
        while (clock_ms < 30000.0) {
            const double swing = 1.0 + c.drift * std::sin(clock_ms * 2.0 * M_PI / 7000.0);
            renderer.ms_per_pixel = ms_per_pixel * swing;
            const double ms = renderer.frame_ms(controller.frame_size());
            controller.frame_done(ms);
            clock_ms += controller.full_size() ? std::max(ms, 1000.0 / 60.0) : ms;
            if (controller.frame_size() != size) {
                const FrameSize before = size;
                size = controller.frame_size();
                if (clock_ms > 2000.0) {
                    ++changes_after_2s;
                    returns_after_2s += size == left;
                    EXPECT_GE(clock_ms - last_change_ms, 1000.0) << "two changes within a second";
                }
                last_change_ms = clock_ms;
                left = before;
            }
            if (clock_ms > 10000.0) {
                settled_ms_sum += static_cast<double>(size.pixels()) * ms_per_pixel;
                ++settled_frames;
            }
        }
        // A steady cost may still earn one late step, never a step back.
        if (c.drift == 0.0) {
            EXPECT_LE(changes_after_2s, 1);
            EXPECT_EQ(returns_after_2s, 0) << "the size pumps";
        }
        EXPECT_LE(changes_after_2s, 10);
        // The frames fill the budget to within one step, or the window is drawn in full.
        const double settled_ms = settled_ms_sum / settled_frames;
        const double slack = 1.0 + c.drift;
        EXPECT_LE(settled_ms, kFrameBudget * slack);
        if (size != capped_size(1920, 1080)) {
            EXPECT_GE(settled_ms * slack, kFrameBudget * 0.8)
                << "settled at " << size.width << "x" << size.height << ", "
                << settled_ms / kFrameBudget << " of the budget";
            EXPECT_GE(settled_ms * kStep * kStep * slack, kFrameBudget)
                << "settled at " << size.width << "x" << size.height << ", "
                << settled_ms / kFrameBudget << " of the budget";
        }
    }
}

// A thread kept waiting for a core now and then makes one frame very slow;
// that is not what frames of this size cost.
TEST(ResolutionController, ALoneHiccupKeepsTheSize)
{
    ResolutionController controller(kBudget);
    SimulatedRenderer renderer{2.5e-5};
    controller.set_target(1920, 1080, 0);
    for (int frame = 0; frame < 300; ++frame)
        controller.frame_done(renderer.frame_ms(controller.frame_size()));
    const FrameSize settled = controller.frame_size();
    int changes = 0;
    for (int hiccup = 0; hiccup < 5; ++hiccup) {
        controller.frame_done(kBudget * 6.0);
        changes += controller.frame_size() != settled;
        for (int frame = 0; frame < 20; ++frame) {
            controller.frame_done(renderer.frame_ms(controller.frame_size()));
            changes += controller.frame_size() != settled;
        }
    }
    EXPECT_EQ(changes, 0) << "frames drawn at another size";
}

TEST(ResolutionController, TinyFramesAreNeverReduced)
{
    ResolutionController controller(kBudget);
    controller.set_target(120, 90, 0);
    for (int frame = 0; frame < 20; ++frame)
        controller.frame_done(500.0);  // a machine under heavy load
    EXPECT_EQ(controller.frame_size(), (FrameSize{120, 90}));
}

}  // namespace
