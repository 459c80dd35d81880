// The GPU path let go as a Windows fractal program lets it go when its window
// closes: by the window's thread, once the render thread has ended. Through
// the real WGL context and the host's Mesa, twice: while the path is still
// being prepared on its own thread, and after it drew on a render thread.
// Then with the context made on the path's own thread, as the program makes
// it, drawn with and let go, and let go while it is still being made.
// Each time the let-go must end within a bound, leave the context current
// nowhere here and take the context's hidden window with it (the context was
// destroyed, on a thread where it was bound or on none).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "driver/checks.h"
#include "gpu_path.h"
#include "hidden_gl_windows.h"
#include "program_cache.h"
#include "wgl_context.h"

namespace {

using namespace std::chrono_literals;
using rivaroz::wine_test::Checks;

// Its first bind, on the preparing thread, waits until the path is being let
// go: the let-go then always meets a path still being prepared.
class HeldContext final : public fractals::GlContext {
public:
    HeldContext(std::unique_ptr<fractals::GlContext> context, const std::atomic<bool>& go)
        : context_(std::move(context)), go_(go)
    {}

    bool make_current() override
    {
        for (int tries = 0; !held_ && !go_ && tries < 6000; ++tries)
            std::this_thread::sleep_for(10ms);
        held_ = true;
        return context_->make_current();
    }
    void done_current() override { context_->done_current(); }
    void* proc_address(const char* name) override { return context_->proc_address(name); }

private:
    std::unique_ptr<fractals::GlContext> context_;
    const std::atomic<bool>& go_;
    bool held_ = false;
};

// Lets the path go on this thread, as the window's thread does; false if it
// takes longer than a driver could need.
bool let_go_in_time(std::shared_ptr<fractals::GpuPath>& path)
{
    auto letting_go = std::async(std::launch::async, [&] { path.reset(); });
    if (letting_go.wait_for(120s) == std::future_status::ready) return true;
    std::printf("FAIL the GPU path was not let go within 120 s: a hang\n");
    std::fflush(stdout);
    std::_Exit(1);
}

std::shared_ptr<fractals::GpuPath> forced_path(std::unique_ptr<fractals::GlContext> context)
{
    return std::make_shared<fractals::GpuPath>(std::move(context),
                                               fractals::renderer_choice_from("gpu"), std::nullopt);
}

void let_go_while_preparing(Checks& checks)
{
    checks.section("let go while it is being prepared");
    fractals::GlContextOffer offer = fractals::make_wgl_context();
    if (!checks.expect(offer.context != nullptr, "make_wgl_context gives a context", offer.failure))
        return;
    std::atomic<bool> go{false};
    auto path = forced_path(std::make_unique<HeldContext>(std::move(offer.context), go));
    checks.expect(path->state() == fractals::GpuPath::State::kPreparing,
                  "the path is being prepared");
    checks.expect_equal(hidden_gl_windows(), 1, "its context has a hidden window");
    go = true;
    let_go_in_time(path);
    checks.expect_equal(hidden_gl_windows(), 0, "the let-go takes the context and its window");
    checks.expect(wglGetCurrentContext() == nullptr, "the context is current nowhere here");
}

// A render thread draws a frame through the ready path, and it is not black.
void draws_on_a_render_thread(Checks& checks, fractals::GpuPath& path)
{
    constexpr int kWidth = 64, kHeight = 48;
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0);
    bool drawn = false;
    std::thread render([&] {
        drawn = path.render(fractals::Scene::kBulb, 1.0, {pixels.data(), kWidth, kHeight, kWidth},
                            nullptr)
                    .drawn;
    });
    render.join();
    const bool painted =
        std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; });
    checks.expect(drawn && painted, "the render thread draws on the GPU");
}

void let_go_after_drawing(Checks& checks)
{
    checks.section("let go after it drew on a render thread that has ended");
    fractals::GlContextOffer offer = fractals::make_wgl_context();
    if (!checks.expect(offer.context != nullptr, "make_wgl_context gives a context", offer.failure))
        return;
    auto path = forced_path(std::move(offer.context));
    if (!checks.expect(path->wait_until_settled() == fractals::GpuPath::State::kReady,
                       "the GPU gets ready"))
        return;
    draws_on_a_render_thread(checks, *path);
    let_go_in_time(path);
    checks.expect_equal(hidden_gl_windows(), 0, "the let-go takes the context and its window");
    checks.expect(wglGetCurrentContext() == nullptr, "the context is current nowhere here");
}

// The program's way: the context made on the path's own thread, which ends
// once the GPU is ready; the context's hidden window lives on its own thread,
// so a render thread still draws with it.
void made_on_the_paths_thread(Checks& checks)
{
    checks.section("made on the path's own thread, drawn with on a render thread");
    auto path =
        std::make_shared<fractals::GpuPath>([] { return fractals::make_wgl_context(); },
                                            fractals::renderer_choice_from("gpu"), std::nullopt);
    if (!checks.expect(path->wait_until_settled() == fractals::GpuPath::State::kReady,
                       "the GPU gets ready"))
        return;
    draws_on_a_render_thread(checks, *path);
    let_go_in_time(path);
    checks.expect_equal(hidden_gl_windows(), 0, "the let-go takes the context and its window");
}

// Let go while the context is still being made: the let-go waits for the
// maker, then takes whatever it made.
void let_go_while_the_context_is_made(Checks& checks)
{
    checks.section("let go while its context is being made");
    std::atomic<bool> go{false};
    std::atomic<bool> making{false};
    auto path = std::make_shared<fractals::GpuPath>(
        [&] {
            making = true;
            for (int tries = 0; !go && tries < 6000; ++tries) std::this_thread::sleep_for(10ms);
            return fractals::make_wgl_context();
        },
        fractals::renderer_choice_from("gpu"), std::nullopt);
    for (int tries = 0; !making && tries < 6000; ++tries) std::this_thread::sleep_for(10ms);
    checks.expect(making.load(), "the maker runs");
    go = true;
    let_go_in_time(path);
    checks.expect_equal(hidden_gl_windows(), 0, "the let-go takes the context and its window");
    checks.expect(wglGetCurrentContext() == nullptr, "the context is current nowhere here");
}

}  // namespace

int wmain()
{
    Checks checks;
    let_go_while_preparing(checks);
    let_go_after_drawing(checks);
    made_on_the_paths_thread(checks);
    let_go_while_the_context_is_made(checks);
    std::printf("%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}
