// The GPU path's choice and its faults, for real where they can be made
// here: llvmpipe is a software rasteriser, a shader can be broken, a cache
// file damaged, and MESA_GL_VERSION_OVERRIDE=3.0 leaves no 3.3 core context
// (a run of its own, fractals_gpu_without_core_context). A lost context
// cannot be caused on llvmpipe: a context that stops binding stands for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gpu_path.h"
#include "gpu_renderer.h"
#include "gpu_test_context.h"
#include "program_cache.h"
#include "qt_gl_context.h"
#include "renderer.h"

namespace {

using fractals::GpuPath;
using fractals::RendererChoice;
using fractals::Scene;

// Every pixel starts with this value so drawn() can tell written pixels from untouched ones; a
// drawn pixel of exactly this colour would read as unwritten.
constexpr std::uint32_t kUnwritten = 0x12345678u;

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(64 * 48, kUnwritten);
    fractals::FrameView view() { return {pixels.data(), 64, 48, 64}; }
    // One pixel still holding the marker is enough to return false.
    bool drawn() const
    {
        for (std::uint32_t p : pixels)
            if (p == kUnwritten) return false;
        return true;
    }
};

// Collects each "RIVAROZ: " line up to its newline and skips other output. A last line with no
// newline runs to the end of the text; end is then npos, and the next search from npos ends the
// loop.
std::vector<std::string> renderer_lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = output.find("RIVAROZ: ", at)) != std::string::npos) {
        const std::size_t end = output.find('\n', at);
        lines.push_back(output.substr(at, end - at));
        at = end;
    }
    return lines;
}

RendererChoice choice(const char* value)
{
    return fractals::renderer_choice_from(value);
}

// A fresh cache folder of the test's own.
class CacheFolder {
public:
    // The steady clock's count gives each run its own folder name. Nothing is created here, which
    // is why files() checks that the folder exists.
    CacheFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("rivaroz-gpu-cache-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {}
    ~CacheFolder() { std::filesystem::remove_all(path_); }
    // A new ProgramCache over the same folder on each call, so successive paths share only the
    // files on disk.
    fractals::ProgramCache cache() const { return fractals::ProgramCache(path_); }
    std::vector<std::filesystem::path> files() const
    {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(path_))
            for (const auto& entry : std::filesystem::directory_iterator(path_))
                found.push_back(entry.path());
        return found;
    }

private:
    std::filesystem::path path_;
};

// The edit drops the semicolon from "o_start = t;". The constructor must then throw GpuFailure,
// whose text carries both the program's phrase and the driver's log, which is what the "error"
// check looks for.
TEST(GpuFaults, ARefusedShaderNamesTheDriversReason)
{
    auto context = test_gl_context();
    ASSERT_TRUE(context);
    try {
        fractals::GpuRenderer broken(std::move(context), {"o_start = t;", "o_start = t"});
        FAIL() << "a shader with a syntax error was taken";
    } catch (const fractals::GpuFailure& failure) {
        const std::string text = failure.what();
        EXPECT_NE(text.find("rechaza el sombreador de los conos"), std::string::npos) << text;
        EXPECT_NE(text.find("error"), std::string::npos) << "the driver's own words: " << text;
    }
}

TEST(GpuPathChoice, ASoftwareRasteriserDrawsOnlyWhenAskedFor)
{
    auto automatic_context = test_gl_context();
    ASSERT_TRUE(automatic_context);
    // Capture starts before the path is built, so a line written while it settles is caught too.
    testing::internal::CaptureStderr();
    GpuPath automatic(std::move(automatic_context), choice("verbose"), std::nullopt);
    EXPECT_EQ(automatic.wait_until_settled(), GpuPath::State::kUnused);
    const auto said = renderer_lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("dibuja la CPU: llvmpipe"), std::string::npos) << said[0];
    Picture left;
    // false means the GPU drew nothing into the picture.
    EXPECT_FALSE(automatic.render(Scene::kBulb, 1.0, left.view(), nullptr));

    auto forced_context = test_gl_context();
    ASSERT_TRUE(forced_context);
    testing::internal::CaptureStderr();
    GpuPath forced(std::move(forced_context), choice("gpu,verbose"), std::nullopt);
    EXPECT_EQ(forced.wait_until_settled(), GpuPath::State::kReady);
    const auto forced_said = renderer_lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(forced_said.size(), 1u);
    EXPECT_EQ(forced_said[0], "RIVAROZ: dibuja la GPU: " + forced.renderer_name());
    Picture drawn;
    EXPECT_TRUE(forced.render(Scene::kBulb, 1.0, drawn.view(), nullptr));
    EXPECT_TRUE(drawn.drawn());
    Picture cloud;
    // This call passes no scene data, so the cloud has no points to draw.
    EXPECT_FALSE(forced.render(Scene::kAttractor, 1.0, cloud.view(), nullptr))
        << "without its points the cloud is left to the CPU, and the GPU stays in use";
    EXPECT_EQ(forced.state(), GpuPath::State::kReady);
}

// The path is destroyed inside the block, before capture ends, so any line written while it is
// torn down would be caught too.
TEST(GpuPathChoice, SaysNothingUnlessAskedOrAtFault)
{
    auto context = test_gl_context();
    ASSERT_TRUE(context);
    testing::internal::CaptureStderr();
    {
        GpuPath quiet(std::move(context), choice("gpu"), std::nullopt);
        EXPECT_EQ(quiet.wait_until_settled(), GpuPath::State::kReady);
    }
    EXPECT_TRUE(renderer_lines(testing::internal::GetCapturedStderr()).empty());
}

// Four runs over one folder: the first compiles and writes one file, and the second loads it. The
// file is then damaged, so the third reports once and compiles again, and the fourth loads the
// programs written afresh.
TEST(GpuProgramCache, KeepsLinkedProgramsAndCompilesAgainWhenTheyNoLongerLoad)
{
    const CacheFolder folder;
    // Each call starts a new context and path on the shared folder, draws the sponge and returns
    // the captured stderr. Without a context it returns an empty string and leaves *cached as it
    // was.
    const auto settle = [&](bool* cached) {
        auto context = test_gl_context();
        if (!context) return std::string();
        testing::internal::CaptureStderr();
        GpuPath path(std::move(context), choice("gpu"), folder.cache());
        EXPECT_EQ(path.wait_until_settled(), GpuPath::State::kReady);
        Picture picture;
        EXPECT_TRUE(path.render(Scene::kSponge, 2.0, picture.view(), nullptr));
        EXPECT_TRUE(picture.drawn());
        *cached = path.programs_were_cached();
        return testing::internal::GetCapturedStderr();
    };
    // Starting at true makes the first EXPECT_FALSE show that settle wrote the flag.
    bool cached = true;
    EXPECT_TRUE(renderer_lines(settle(&cached)).empty());
    EXPECT_FALSE(cached) << "the first run compiles";
    const auto files = folder.files();
    ASSERT_EQ(files.size(), 1u) << "the linked programs are kept";
    EXPECT_TRUE(renderer_lines(settle(&cached)).empty());
    EXPECT_TRUE(cached) << "the second run loads them";

    // Damage the programs inside the file, not the list that holds them.
    {
        // Opened for reading and writing, so the file is not truncated. Offset 64 is taken to lie
        // past the list, so the file still unpacks and the fault shows as programs that no longer
        // load rather than a refused file.
        std::fstream file(files[0], std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(64);
        const std::string rubbish(256, '\x5a');
        file.write(rubbish.data(), static_cast<std::streamsize>(rubbish.size()));
    }
    const auto said = renderer_lines(settle(&cached));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("ya no cargan; se compilan de nuevo"), std::string::npos) << said[0];
    EXPECT_FALSE(cached);
    EXPECT_TRUE(renderer_lines(settle(&cached)).empty());
    EXPECT_TRUE(cached) << "the programs compiled afresh are kept again";
}

// A context that stops binding once told: a reset or a removed card.
class LosableContext : public fractals::GlContext {
public:
    // Holds a reference to the test's flag, which must outlive it. Once the flag is set,
    // make_current fails; the other calls pass straight through to the real context.
    LosableContext(std::unique_ptr<fractals::GlContext> real, const bool& lost)
        : real_(std::move(real)), lost_(lost)
    {}
    bool make_current() override { return !lost_ && real_->make_current(); }
    void done_current() override { real_->done_current(); }
    void* proc_address(const char* name) override { return real_->proc_address(name); }

private:
    std::unique_ptr<fractals::GlContext> real_;
    const bool& lost_;
};

// After the loss, both renders return false, only the first of them writes a line, and the path
// ends kUnused.
TEST(GpuFaults, ALostContextLeavesTheCpuDrawing)
{
    bool lost = false;
    auto context = test_gl_context();
    ASSERT_TRUE(context);
    GpuPath path(std::make_unique<LosableContext>(std::move(context), lost), choice("gpu"),
                 std::nullopt);
    ASSERT_EQ(path.wait_until_settled(), GpuPath::State::kReady);
    Picture before;
    EXPECT_TRUE(path.render(Scene::kTetrahedron, 1.0, before.view(), nullptr));
    lost = true;
    testing::internal::CaptureStderr();
    Picture after;
    EXPECT_FALSE(path.render(Scene::kTetrahedron, 1.0, after.view(), nullptr));
    EXPECT_FALSE(path.render(Scene::kTetrahedron, 1.0, after.view(), nullptr));
    const auto said = renderer_lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u) << "one line, not one a frame";
    EXPECT_NE(said[0].find("se perdió el contexto OpenGL; dibuja la CPU"), std::string::npos)
        << said[0];
    EXPECT_EQ(path.state(), GpuPath::State::kUnused);
}

// Run with MESA_GL_VERSION_OVERRIDE=3.0 (and RIVAROZ_RENDERER=gpu): the
// program's own start-up finds no 3.3 core context, says so once and leaves
// the CPU drawing.
TEST(GpuWithoutCoreContext, TheCpuDrawsAndOneLineSaysWhy)
{
    // The test is skipped unless the variable is exactly "3.0".
    const char* override_version = std::getenv("MESA_GL_VERSION_OVERRIDE");
    if (override_version == nullptr || std::string(override_version) != "3.0")
        GTEST_SKIP() << "needs MESA_GL_VERSION_OVERRIDE=3.0";
    testing::internal::CaptureStderr();
    {
        // Built with the Qt context maker; make_context_now asks for the context at once. path()
        // may be empty, so it is checked before waiting on it.
        fractals::GpuPathInstallation installation(
            fractals::make_qt_gl_context, fractals::GpuPathInstallation::MakerThread::kCalling);
        installation.make_context_now();
        if (const auto& path = installation.path()) {
            EXPECT_EQ(path->wait_until_settled(), GpuPath::State::kUnused);
        }
        // A renderer given the installation's path must still fill every pixel, drawn by the CPU.
        fractals::Renderer renderer(1, installation.path());
        Picture picture;
        renderer.render(Scene::kOctahedron, 1.0, picture.view());
        EXPECT_TRUE(picture.drawn());
    }
    // Read after the block, so lines written during teardown count as well. Exactly one line must
    // name both the missing 3.3 core context and the CPU drawing.
    const auto said = renderer_lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("no hay contexto OpenGL 3.3 núcleo"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("dibuja la CPU"), std::string::npos) << said[0];
}

}  // namespace
