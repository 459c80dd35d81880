// The frame log as the program writes it and as the scripts' judge reads it.
#include "frame_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "draw_log.h"
#include "explorer_judge.h"

namespace {

using fractals::DrawLog;
using fractals::FrameLog;
using fractals::OrbitView;
using fractals::testing::read_frame_line;

// Writes one frame line through a FrameLog into a temporary file, rewinds that same stream and
// reads the first line back; the string is built before the log goes out of scope.
std::string written(double seconds, const std::optional<OrbitView>& view, FrameLog::State state)
{
    std::FILE* file = std::tmpfile();
    {
        FrameLog log(file);
        log.frame(12.5, 5, 320, 240, 640, 480, 2, seconds, view, state);
        std::rewind(file);
        char line[512] = {};
        // fgets keeps the trailing newline, which the checks below rely on to see that the state
        // word ends the line.
        EXPECT_NE(std::fgets(line, sizeof line, file), nullptr);
        return line;
    }
}

TEST(FrameLog, LinesReadBackAsWritten)
{
    // Every number here is an exact binary fraction, so a float compared after the text round trip
    // can match exactly.
    const OrbitView held{{0.25f, -1.5f, 2.0f}, 3.75f, -0.5f, 0.125f};
    struct Case {
        std::optional<OrbitView> view;
        FrameLog::State state;
        const char* name;
    };
    // One case for each state; only the still one carries a held view, so both the line with a
    // view and the line without one are parsed.
    const Case cases[] = {
        {std::nullopt, FrameLog::State::kMoving, "moving"},
        {held, FrameLog::State::kStill, "still"},
        {std::nullopt, FrameLog::State::kFinished, "finished"},
    };
    for (const Case& c : cases) {
        const std::string line = written(7.25, c.view, c.state);
        SCOPED_TRACE(line);
        // What the waits of every script look for: the state ends the line.
        EXPECT_TRUE(line.starts_with("frame 12.5 scene 5 320x240 of 640x480 samples 2 at "));
        EXPECT_TRUE(line.ends_with(std::string(" ") + c.name + "\n"));
        // The newline is cut off before parsing, because read_frame_line is given bare lines, as
        // in the next test.
        const auto frame = read_frame_line(line.substr(0, line.size() - 1));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->scene, 5);
        EXPECT_DOUBLE_EQ(frame->seconds, 7.25);
        EXPECT_EQ(frame->state, c.name);
        // A view is read back exactly when one was written.
        ASSERT_EQ(frame->view.has_value(), c.view.has_value());
        if (!c.view) continue;
        EXPECT_FLOAT_EQ(frame->view->azimuth, held.azimuth);
        EXPECT_FLOAT_EQ(frame->view->elevation, held.elevation);
        EXPECT_FLOAT_EQ(frame->view->distance, held.distance);
        EXPECT_FLOAT_EQ(frame->view->target.x, held.target.x);
        EXPECT_FLOAT_EQ(frame->view->target.y, held.target.y);
        EXPECT_FLOAT_EQ(frame->view->target.z, held.target.z);
    }
}

TEST(FrameLog, OtherLinesAreNotFrames)
{
    // Each line breaks the format in one way: empty, no animation time, an unknown state, a scene
    // that is not a number, a view short of six numbers, or the wrong first word.
    for (const char* line : {
             "",
             "frame 1.0 scene 5 8x8 of 8x8 samples 1 moving",  // no animation time
             "frame 1.0 scene 5 8x8 of 8x8 samples 1 at 2.0 resting",
             "frame 1.0 scene x 8x8 of 8x8 samples 1 at 2.0 moving",
             "frame 1.0 scene 5 8x8 of 8x8 samples 1 at 2.0 view 1 2 3 4 5 still",
             "saved 1.0 scene 5 8x8 of 8x8 samples 1 at 2.0 moving",
         }) {
        EXPECT_FALSE(read_frame_line(line)) << line;
    }
}

// The draw log says of every frame how it ended; of a dropped one, when the
// camera dropped it and how much of it was done then.
TEST(DrawLog, EveryFrameDrawnIsALineAndADropSaysWhenAndHowFar)
{
    std::FILE* file = std::tmpfile();
    DrawLog log(file);
    // The boolean picks the word: false prints answers and true prints sharpens. Only a dropped
    // frame adds its drop time and how much was done.
    log.frame(100.5, 40.5, 640, 480, false, DrawLog::End::kShown);
    log.frame(160.0, 55.0, 320, 240, false, DrawLog::End::kDropped, 158.5, 0.75);
    log.frame(170.0, 3.0, 640, 480, true, DrawLog::End::kGivenUp);
    std::rewind(file);
    // Times are printed with one decimal and the done share with three.
    const char* expected[] = {
        "drew 100.5 took 40.5 640x480 answers shown\n",
        "drew 160.0 took 55.0 320x240 answers dropped at 158.5 done 0.750\n",
        "drew 170.0 took 3.0 640x480 sharpens given-up\n",
    };
    // Each expected line must come back in the order it was written.
    for (const char* want : expected) {
        char line[256] = {};
        ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
        EXPECT_STREQ(line, want);
    }
}

}  // namespace
