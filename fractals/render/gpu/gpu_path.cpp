/*
 * Prepares the GPU renderer on a thread of its own and guards it with one mutex. The state starts
 * at kPreparing and is moved on by settle_locked, which wakes wait_until_settled. It goes to
 * kReady with a renderer or to kUnused, and from kReady to kUnused when drawing fails. The three
 * constructors differ only in where the context comes from: given, made on the thread, or handed
 * over later through take_context. render and forget_still touch the renderer only when it is
 * kReady. GpuPathInstallation reads the choice from the environment and picks the constructor by
 * the maker's thread.
 */
#include "gpu_path.h"

#include <utility>

#include "gpu_renderer.h"
#include "program_cache.h"

namespace fractals {

// The thread starts in the initialiser list and captures `this`, so it relies on preparing_ being
// declared after every member it uses.
GpuPath::GpuPath(std::unique_ptr<GlContext> context, RendererChoice choice,
                 std::optional<ProgramCache> cache)
    : choice_(std::move(choice)),
      preparing_([this, context = std::move(context), cache = std::move(cache)]() mutable {
          prepare(std::move(context), std::move(cache));
      })
{}

// make_context runs on the preparing thread, not on the caller's.
GpuPath::GpuPath(std::function<GlContextOffer()> make_context, RendererChoice choice,
                 std::optional<ProgramCache> cache)
    : choice_(std::move(choice)),
      preparing_(
          [this, make_context = std::move(make_context), cache = std::move(cache)]() mutable {
              make_and_prepare(make_context, std::move(cache));
          })
{}

// No thread is started; the cache waits in cache_to_come_ for take_context.
GpuPath::GpuPath(RendererChoice choice, std::optional<ProgramCache> cache)
    : choice_(std::move(choice)), cache_to_come_(std::move(cache))
{}

void GpuPath::take_context(GlContextOffer offer)
{
    // A second offer is ignored, as is any offer to a path that already has a thread or has
    // already settled.
    if (preparing_.joinable() || state() != State::kPreparing) return;
    preparing_ =
        std::thread([this, offer = std::move(offer), cache = std::move(cache_to_come_)]() mutable {
            prepare_offered(std::move(offer), std::move(cache));
        });
}

GpuPath::~GpuPath()
{
    // Set before the join, so a preparation still running skips compiling and returns early. The
    // renderer is then destroyed under the lock on this thread.
    letting_go_ = true;
    if (preparing_.joinable()) preparing_.join();
    std::lock_guard lock(mutex_);
    renderer_.reset();
}

void GpuPath::make_and_prepare(const std::function<GlContextOffer()>& make_context,
                               std::optional<ProgramCache> cache)
{
    prepare_offered(make_context(), std::move(cache));
}

void GpuPath::prepare_offered(GlContextOffer offer, std::optional<ProgramCache> cache)
{
    // When letting go, the state is left at kPreparing and nothing is said.
    if (letting_go_) return;
    // A failed offer carries its reason in `failure`; it is said, and the CPU draws from then on.
    if (!offer.context) {
        say_about_renderer(offer.failure + "; dibuja la CPU");
        std::lock_guard lock(mutex_);
        settle_locked(State::kUnused);
        return;
    }
    prepare(std::move(offer.context), std::move(cache));
}

void GpuPath::prepare(std::unique_ptr<GlContext> context, std::optional<ProgramCache> cache)
{
    if (letting_go_) return;
    try {
        // The context must be current on this thread before the probe can load any function.
        if (!context->make_current()) throw GpuFailure("el contexto OpenGL no se puede usar");
        GlFunctions probe;
        probe.load(*context);
        // The probe is only there to read the renderer's name before the full renderer is built. A
        // GetString that failed to load gives an empty name.
        const char* name = probe.GetString != nullptr
                               ? reinterpret_cast<const char*>(probe.GetString(GL_RENDERER))
                               : nullptr;
        const std::string renderer = name != nullptr ? name : "";
        // Only the automatic choice turns away a software rasteriser; any other choice builds on
        // it anyway.
        if (choice_.wanted == RendererChoice::Wanted::kAutomatic &&
            is_software_rasteriser(renderer)) {
            context->done_current();
            if (choice_.verbose)
                say_about_renderer(
                    "dibuja la CPU: " + renderer +
                    " es un rasterizador por software (RIVAROZ_RENDERER=gpu lo usa)");
            std::lock_guard lock(mutex_);
            renderer_name_ = renderer;
            settle_locked(State::kUnused);
            return;
        }
        // Compiling may take seconds: not for a path that is being let go.
        if (letting_go_) {
            context->done_current();
            return;
        }
        // The GpuRenderer constructor throws GpuFailure on a missing function, an old context or a
        // refused shader, and that is caught below. The cache pointer is null when there is no
        // cache.
        auto made = std::make_unique<GpuRenderer>(std::move(context), ShaderEdit{},
                                                  cache ? &*cache : nullptr);
        if (!made->cache_note().empty()) say_about_renderer(made->cache_note());
        // Unbinds the context from this thread, so whichever thread calls render next can make it
        // current.
        made->release_context();
        if (choice_.verbose) say_about_renderer("dibuja la GPU: " + made->renderer_name());
        // The name, the cache flag, the renderer and the state are published together under one
        // lock.
        std::lock_guard lock(mutex_);
        renderer_name_ = made->renderer_name();
        cached_ = made->programs_were_cached();
        renderer_ = std::move(made);
        settle_locked(State::kReady);
    } catch (const GpuFailure& failure) {
        say_about_renderer(std::string(failure.what()) + "; dibuja la CPU");
        std::lock_guard lock(mutex_);
        settle_locked(State::kUnused);
    }
}

// Callers hold mutex_; notify_all wakes every thread in wait_until_settled.
void GpuPath::settle_locked(State state)
{
    state_ = state;
    settled_.notify_all();
}

GpuDrawing GpuPath::render(Scene scene, double seconds, FrameView frame, const OrbitView* view,
                           SceneData data, const void* still_owner)
{
    // Scenes the GPU cannot draw are turned away before locking, so they never wait behind a draw
    // in progress.
    if (!GpuRenderer::draws(scene, data)) return {};
    // The lock is held for the whole draw, so only one thread draws at a time. While preparing,
    // this returns at once with nothing drawn.
    std::lock_guard lock(mutex_);
    if (state_ != State::kReady) return {};
    try {
        const bool averaged = renderer_->render(scene, seconds, frame, view, data, still_owner);
        // Another thread (a picture being saved) may draw next.
        renderer_->release_context();
        return {true, averaged};
    } catch (const GpuFailure& failure) {
        // Dropping the renderer runs its destructor here under the lock. When the context cannot
        // be bound, it forgets its objects instead of deleting them.
        fail_locked(failure);
        return {};
    }
}

void GpuPath::forget_still(const void* still_owner)
{
    std::lock_guard lock(mutex_);
    if (state_ != State::kReady) return;
    try {
        renderer_->forget_still(still_owner);
        renderer_->release_context();
    } catch (const GpuFailure& failure) {
        fail_locked(failure);
    }
}

void GpuPath::fail_locked(const GpuFailure& failure)
{
    say_about_renderer(std::string(failure.what()) + "; dibuja la CPU");
    renderer_.reset();
    settle_locked(State::kUnused);
}

GpuPath::State GpuPath::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

GpuPath::State GpuPath::wait_until_settled()
{
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups; the state returned is kReady or kUnused.
    settled_.wait(lock, [&] { return state_ != State::kPreparing; });
    return state_;
}

std::string GpuPath::renderer_name() const
{
    std::lock_guard lock(mutex_);
    return renderer_name_;
}

bool GpuPath::programs_were_cached() const
{
    std::lock_guard lock(mutex_);
    return cached_;
}

GpuPathInstallation::GpuPathInstallation(std::function<GlContextOffer()> make_context,
                                         MakerThread maker_thread)
{
    const RendererChoice choice = renderer_choice_from_environment();
    // With the CPU chosen, path_ stays null and no context is ever made.
    if (choice.wanted == RendererChoice::Wanted::kCpu) {
        if (choice.verbose) say_about_renderer("dibuja la CPU: RIVAROZ_RENDERER=cpu");
        return;
    }
    // A maker for any thread goes straight into the path's thread. Otherwise it is kept, and the
    // path waits for make_context_now.
    if (maker_thread == MakerThread::kAny) {
        path_ = std::make_shared<GpuPath>(std::move(make_context), choice,
                                          ProgramCache::in_user_folder());
    } else {
        make_context_ = std::move(make_context);
        path_ = std::make_shared<GpuPath>(choice, ProgramCache::in_user_folder());
    }
}

void GpuPathInstallation::make_context_now()
{
    if (!make_context_ || !path_) return;
    // The exchange empties make_context_ before the call, so a second call returns at the first
    // check.
    const auto make_context = std::exchange(make_context_, {});
    path_->take_context(make_context());
}

}  // namespace fractals
