// The GPU path's start: a context that takes long to make keeps neither the
// installation nor the first picture waiting, and the CPU forced never makes
// one. The makers here are stand-ins, so no OpenGL is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gpu_path.h"
#include "renderer.h"

namespace {

using fractals::GlContextOffer;
using fractals::GpuPath;
using fractals::GpuPathInstallation;
using MakerThread = GpuPathInstallation::MakerThread;

// Sets an environment variable for the scope, then puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A context maker that holds until released (at most a minute, so that a path
// calling it on the test's own thread fails the test rather than hanging),
// then offers no context.
class HeldMaker {
public:
    GlContextOffer operator()()
    {
        std::unique_lock lock(mutex_);
        called_on_ = std::this_thread::get_id();
        ++calls_;
        changed_.wait_for(lock, std::chrono::minutes(1), [&] { return released_; });
        finished_ = true;
        return {nullptr, "el contexto de prueba no llegó"};
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool finished() const
    {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    int calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::thread::id called_on() const
    {
        std::lock_guard lock(mutex_);
        return called_on_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool finished_ = false;
    int calls_ = 0;
    std::thread::id called_on_;
};

struct Picture {
    static constexpr int kWidth = 48, kHeight = 32;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0);
    fractals::FrameView view() { return {pixels.data(), kWidth, kHeight, kWidth}; }
    bool drawn() const
    {
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; });
    }
};

std::vector<std::string> renderer_lines(const std::string& output)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; (at = output.find("RIVAROZ: ", at)) != std::string::npos;) {
        const std::size_t end = output.find('\n', at);
        lines.push_back(output.substr(at, end - at));
        at = end;
    }
    return lines;
}

TEST(GpuPathStart, TheCpuDrawsWhileTheContextIsMadeOnThePathsThread)
{
    const ScopedVariable wanted("RIVAROZ_RENDERER", "gpu");
    HeldMaker maker;
    testing::internal::CaptureStderr();
    {
        const GpuPathInstallation installation([&] { return maker(); }, MakerThread::kAny);
        EXPECT_FALSE(maker.finished()) << "the installation waited for the context";
        const auto& path = installation.path();
        ASSERT_TRUE(path);
        EXPECT_EQ(path->state(), GpuPath::State::kPreparing);

        // The first picture meanwhile: the CPU's.
        fractals::Renderer renderer(1, path);
        Picture picture;
        renderer.render(fractals::Scene::kOctahedron, 1.0, picture.view());
        EXPECT_TRUE(picture.drawn());
        EXPECT_FALSE(maker.finished());

        maker.release();
        EXPECT_EQ(path->wait_until_settled(), GpuPath::State::kUnused);
    }
    EXPECT_NE(maker.called_on(), std::this_thread::get_id());
    // The reason is said from the path's thread, once.
    const auto said = renderer_lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "RIVAROZ: el contexto de prueba no llegó; dibuja la CPU");
}

TEST(GpuPathStart, TheCpuForcedNeverMakesAContext)
{
    const ScopedVariable wanted("RIVAROZ_RENDERER", "cpu");
    for (const MakerThread where : {MakerThread::kAny, MakerThread::kCalling}) {
        SCOPED_TRACE(where == MakerThread::kAny ? "any thread" : "calling thread");
        HeldMaker maker;
        maker.release();
        GpuPathInstallation installation([&] { return maker(); }, where);
        installation.make_context_now();
        EXPECT_FALSE(installation.path());
        EXPECT_EQ(maker.calls(), 0);
    }
}

}  // namespace
