#include "background_build.h"

#include <gtest/gtest.h>

namespace fractals {
namespace {

// A scene's data built in the background must not take a core from the
// threads drawing frames: it runs at their priority, not the caller's.
TEST(BackgroundBuild, RunsAtThePriorityOfTheThreadsThatDrawFrames)
{
    const int drawing = std::async(std::launch::async, [] {
                            put_this_thread_below_the_desktop();
                            return this_thread_priority();
                        }).get();
    const int built = build_in_background<int>([] { return this_thread_priority(); }).get();
    EXPECT_EQ(built, drawing);
    if (this_thread_priority() != drawing) {
        EXPECT_NE(built, this_thread_priority());
    }
}

}  // namespace
}  // namespace fractals
