// A picture saved on a thread of its own: drawn at the size asked, handed to
// the writer, the writer's failure kept for the window, and a picture given
// up neither written nor reported.
#include "picture_saver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

class Signal {
public:
    void raise()
    {
        std::lock_guard lock(mutex_);
        raised_ = true;
        changed_.notify_all();
    }
    bool wait()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, [this] { return raised_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

TEST(PictureSaver, DrawsTheSizeAskedAndKeepsTheWritersOutcome)
{
    fractals::FrameLoop::Moment moment;
    moment.scene = 5;
    moment.seconds = 2.0;
    for (const bool fails : {false, true}) {
        fractals::PictureSaver saver;
        Signal done;
        fractals::PictureSize written;
        std::size_t lit_pixels = 0;
        std::vector<int> percents;
        saver.start(
            moment, {48, 30},
            [&](const std::vector<std::uint32_t>& pixels,
                fractals::PictureSize size) -> std::optional<std::string> {
                written = size;
                for (const std::uint32_t pixel : pixels) lit_pixels += (pixel & 0xffffffu) != 0;
                EXPECT_EQ(pixels.size(), 48u * 30u);
                if (fails) return "no queda espacio en el disco.";
                return std::nullopt;
            },
            [&](int percent) { percents.push_back(percent); }, [&] { done.raise(); });
        EXPECT_TRUE(saver.busy());
        ASSERT_TRUE(done.wait());
        const auto failure = saver.finish();
        EXPECT_FALSE(saver.busy());
        EXPECT_EQ(written, (fractals::PictureSize{48, 30}));
        EXPECT_GT(lit_pixels, 48u * 30u / 2) << "a picture, not a blank";
        EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));
        EXPECT_EQ(failure, fails ? std::optional<std::string>("no queda espacio en el disco.")
                                 : std::nullopt);
    }
}

TEST(PictureSaver, APictureGivenUpIsNeitherWrittenNorReported)
{
    fractals::FrameLoop::Moment moment;
    moment.scene = 0;
    bool written = false, reported = false;
    {
        fractals::PictureSaver saver;
        saver.start(
            moment, {3840, 2160},
            [&](const std::vector<std::uint32_t>&, fractals::PictureSize) {
                written = true;
                return std::optional<std::string>();
            },
            [](int) {}, [&] { reported = true; });
        // A second picture while the first is drawn is not started.
        saver.start(
            moment, {8, 8},
            [&](const std::vector<std::uint32_t>&, fractals::PictureSize) {
                written = true;
                return std::optional<std::string>();
            },
            [](int) {}, [&] { reported = true; });
    }  // the window goes
    EXPECT_FALSE(written);
    EXPECT_FALSE(reported);
}

}  // namespace
