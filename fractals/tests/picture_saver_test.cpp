// A picture saved on a thread of its own: drawn at the size asked, handed to
// the writer, the writer's failure kept for the window, a picture given up
// neither written nor reported, a picture too large for the memory left
// reported, and the memory of each given back.
#include "picture_saver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "renderer.h"
#include "still_picture.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// Counts what became of it: written, or thrown away with nothing written.
class CountingTarget : public fractals::PictureTarget {
public:
    CountingTarget(int& written, int& gone) : written_(written), gone_(gone) {}
    ~CountingTarget() override { ++gone_; }
    std::optional<std::string> write(const std::vector<std::uint32_t>&,
                                     fractals::PictureSize) override
    {
        ++written_;
        return std::nullopt;
    }

private:
    int& written_;
    int& gone_;
};

// What a target that takes rows was given.
struct Rows {
    int bands = 0;
    int next_row = 0;
    std::vector<std::uint32_t> picture;
};

// Takes the picture a band of rows at a time and keeps them; fails the band
// `failing_band` with a reason of its own.
class RowsTarget : public fractals::PictureTarget {
public:
    RowsTarget(Rows& rows, int failing_band) : got_(rows), failing_band_(failing_band) {}
    std::optional<std::string> write(const std::vector<std::uint32_t>&,
                                     fractals::PictureSize) override
    {
        return "escrita entera";
    }
    bool takes_rows() const override { return true; }
    std::optional<std::string> write_rows(const std::uint32_t* pixels, int first_row, int rows,
                                          fractals::PictureSize size) override
    {
        if (got_.bands == failing_band_) return "disco lleno";
        ++got_.bands;
        if (first_row != got_.next_row) return "fuera de orden";
        got_.picture.insert(got_.picture.end(), pixels,
                            pixels + static_cast<std::ptrdiff_t>(rows) * size.width);
        got_.next_row = first_row + rows;
        return std::nullopt;
    }

private:
    Rows& got_;
    int failing_band_;
};

// A target that takes rows gets the whole picture in bands, top first, and
// a band it cannot write stops the drawing with its reason.
TEST(PictureSaver, HandsATargetThatTakesRowsThePictureBandByBand)
{
    fractals::FrameLoop::Moment moment;
    moment.scene = 2;
    moment.seconds = 3.0;
    const fractals::PictureSize size{64, 48};
    std::vector<std::uint32_t> whole;
    {
        fractals::Renderer renderer;
        whole = fractals::render_still_picture(renderer, moment.scene, moment.seconds, nullptr,
                                               size.width, size.height, [](double) {});
    }
    for (const int failing_band : {-1, 1}) {
        Rows target;
        fractals::PictureSaver saver;
        Signal done;
        int last_percent = -1;
        saver.start(
            moment, size, std::make_unique<RowsTarget>(target, failing_band),
            [&](int percent) { last_percent = percent; }, [&] { done.raise(); });
        ASSERT_TRUE(done.wait());
        const auto failure = saver.finish();
        if (failing_band < 0) {
            EXPECT_FALSE(failure.has_value()) << *failure;
            EXPECT_GT(target.bands, 1);
            EXPECT_EQ(target.next_row, size.height);
            EXPECT_EQ(target.picture, whole);
            EXPECT_EQ(last_percent, 100);
        } else {
            EXPECT_EQ(failure, std::optional<std::string>("disco lleno"));
            EXPECT_EQ(target.bands, failing_band);
        }
    }
}

#ifdef __linux__
// Kilobytes of the process's own memory in use (not its code nor files).
long anonymous_kb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "RssAnon:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// A window of 8000 x 6000 saved with little memory to spare: the picture
// fails with that reason, and the program goes on.
TEST(PictureSaver, APictureLargerThanTheMemoryLeftFailsWithThatReason)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit leaves";
#endif
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::string key;
        long virtual_kb = 0;
        while (status >> key && key != "VmSize:") status.ignore(1 << 10, '\n');
        status >> virtual_kb;
        // Room for the drawing threads, not for the 8000 x 6000 picture.
        const rlim_t limit = static_cast<rlim_t>(virtual_kb + 300 * 1024) * 1024;
        const rlimit address_space{limit, limit};
        if (setrlimit(RLIMIT_AS, &address_space) != 0) _exit(3);
        fractals::FrameLoop::Moment moment;
        moment.scene = 0;
        int written = 0, gone = 0;
        Signal done;
        fractals::PictureSaver saver;
        saver.start(
            moment, {8000, 6000}, std::make_unique<CountingTarget>(written, gone), [](int) {},
            [&] { done.raise(); });
        if (!done.wait()) _exit(4);
        const auto failure = saver.finish();
        if (failure != fractals::out_of_memory_text({8000, 6000})) _exit(5);
        _exit(written == 0 && gone == 1 ? 0 : 6);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fractals::out_of_memory_text({8000, 6000}),
              "no hay memoria suficiente para una imagen de 8000 × 6000.");
}

// Four pictures saved one after another: once each is done, the memory it
// took is given back, the drawing threads' heaps included.
TEST(PictureSaver, GivesTheMemoryOfEachPictureBack)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps freed memory in quarantine";
#endif
    fractals::FrameLoop::Moment moment;
    moment.scene = 0;
    const long before = anonymous_kb();
    ASSERT_GT(before, 0);
    fractals::PictureSaver saver;
    for (int save = 0; save < 4; ++save) {
        int written = 0, gone = 0;
        Signal done;
        saver.start(
            moment, {1920, 1080}, std::make_unique<CountingTarget>(written, gone), [](int) {},
            [&] { done.raise(); });
        ASSERT_TRUE(done.wait());
        EXPECT_FALSE(saver.finish().has_value());
        EXPECT_EQ(written, 1);
        const long after = anonymous_kb();
        // Within a tenth of where it was, and a little for the test's own state.
        EXPECT_LE(after, before + before / 10 + 2048)
            << "save " << save + 1 << ": " << before << " kB before, " << after << " kB after";
    }
}
#endif

}  // namespace
