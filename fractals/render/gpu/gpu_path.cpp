#include "gpu_path.h"

#include "gpu_renderer.h"
#include "program_cache.h"

namespace fractals {

namespace {

std::mutex installed_mutex;
std::shared_ptr<GpuPath> installed;

}  // namespace

GpuPath::GpuPath(std::unique_ptr<GlContext> context, RendererChoice choice,
                 std::optional<ProgramCache> cache)
    : choice_(std::move(choice)),
      preparing_([this, context = std::move(context), cache = std::move(cache)]() mutable {
          prepare(std::move(context), std::move(cache));
      })
{}

GpuPath::GpuPath(std::function<GlContextOffer()> make_context, RendererChoice choice,
                 std::optional<ProgramCache> cache)
    : choice_(std::move(choice)),
      preparing_(
          [this, make_context = std::move(make_context), cache = std::move(cache)]() mutable {
              make_and_prepare(make_context, std::move(cache));
          })
{}

GpuPath::~GpuPath()
{
    letting_go_ = true;
    if (preparing_.joinable()) preparing_.join();
    std::lock_guard lock(mutex_);
    renderer_.reset();
}

void GpuPath::make_and_prepare(const std::function<GlContextOffer()>& make_context,
                               std::optional<ProgramCache> cache)
{
    GlContextOffer offer = make_context();
    if (letting_go_) return;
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
        if (!context->make_current()) throw GpuFailure("el contexto OpenGL no se puede usar");
        GlFunctions probe;
        probe.load(*context);
        const char* name = probe.GetString != nullptr
                               ? reinterpret_cast<const char*>(probe.GetString(GL_RENDERER))
                               : nullptr;
        const std::string renderer = name != nullptr ? name : "";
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
        auto made = std::make_unique<GpuRenderer>(std::move(context), ShaderEdit{},
                                                  cache ? &*cache : nullptr);
        if (!made->cache_note().empty()) say_about_renderer(made->cache_note());
        made->release_context();
        if (choice_.verbose) say_about_renderer("dibuja la GPU: " + made->renderer_name());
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

void GpuPath::settle_locked(State state)
{
    state_ = state;
    settled_.notify_all();
}

bool GpuPath::render(Scene scene, double seconds, FrameView frame, const OrbitView* view,
                     SceneData data)
{
    if (!GpuRenderer::draws(scene, data)) return false;
    std::lock_guard lock(mutex_);
    if (state_ != State::kReady) return false;
    try {
        renderer_->render(scene, seconds, frame, view, data);
        // Another thread (a picture being saved) may draw next.
        renderer_->release_context();
        return true;
    } catch (const GpuFailure& failure) {
        say_about_renderer(std::string(failure.what()) + "; dibuja la CPU");
        renderer_.reset();
        settle_locked(State::kUnused);
        return false;
    }
}

GpuPath::State GpuPath::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

GpuPath::State GpuPath::wait_until_settled()
{
    std::unique_lock lock(mutex_);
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

std::shared_ptr<GpuPath> installed_gpu_path()
{
    std::lock_guard lock(installed_mutex);
    return installed;
}

GpuPathInstallation::GpuPathInstallation(const std::function<GlContextOffer()>& make_context,
                                         MakerThread maker_thread)
{
    const RendererChoice choice = renderer_choice_from_environment();
    if (choice.wanted == RendererChoice::Wanted::kCpu) {
        if (choice.verbose) say_about_renderer("dibuja la CPU: RIVAROZ_RENDERER=cpu");
        return;
    }
    std::shared_ptr<GpuPath> path;
    if (maker_thread == MakerThread::kAny) {
        path = std::make_shared<GpuPath>(make_context, choice, ProgramCache::in_user_folder());
    } else {
        GlContextOffer offer = make_context();
        if (!offer.context) {
            say_about_renderer(offer.failure + "; dibuja la CPU");
            return;
        }
        path = std::make_shared<GpuPath>(std::move(offer.context), choice,
                                         ProgramCache::in_user_folder());
    }
    std::lock_guard lock(installed_mutex);
    installed = std::move(path);
}

GpuPathInstallation::~GpuPathInstallation()
{
    std::shared_ptr<GpuPath> path;
    {
        std::lock_guard lock(installed_mutex);
        path = std::move(installed);
    }
}

}  // namespace fractals
