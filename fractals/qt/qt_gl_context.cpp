/*
 * Makes an OpenGL 3.3 core context with Qt on an offscreen surface and wraps it as a GlContext
 * that threads may use in turn. make_qt_gl_context checks the surface, the context and the version
 * Qt actually gave, and returns the reason in Spanish when one fails. The context is handed out
 * belonging to no thread. make_current adopts it on the calling thread and done_current releases
 * it again, so the two calls pair up on one thread.
 */
#include "qt_gl_context.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>
#include <memory>

namespace fractals {

namespace {

class QtGlContext final : public GlContext {
public:
    QtGlContext(std::unique_ptr<QOffscreenSurface> surface, std::unique_ptr<QOpenGLContext> context)
        : surface_(std::move(surface)), context_(std::move(context))
    {}

    ~QtGlContext() override
    {
        // A context is destroyed on the thread it lives in, or on none; the
        // surface only on the GUI thread, which it is handed back to.
        if (context_->thread() == nullptr) context_->moveToThread(QThread::currentThread());
        context_->doneCurrent();
        // release() hands the surface to deleteLater, so the unique_ptr does not delete it on this
        // thread.
        if (surface_->thread() != QThread::currentThread()) surface_.release()->deleteLater();
    }

    bool make_current() override
    {
        // Qt binds a context only on its own thread: take it over if it has none.
        if (context_->thread() == nullptr) context_->moveToThread(QThread::currentThread());
        return context_->makeCurrent(surface_.get()) && context_->isValid();
    }

    void done_current() override
    {
        context_->doneCurrent();
        // Detached from every thread so that the next make_current, on any thread, can take it.
        context_->moveToThread(nullptr);
    }

    void* proc_address(const char* name) override
    {
        return reinterpret_cast<void*>(context_->getProcAddress(name));
    }

private:
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
};

}  // namespace

GlContextOffer make_qt_gl_context()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(format);
    surface->create();
    if (!surface->isValid()) return {nullptr, "Qt no puede crear una superficie OpenGL"};
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create()) return {nullptr, "no hay contexto OpenGL 3.3 núcleo"};
    const QSurfaceFormat made = context->format();
    // The version set on the format is only a request: a lower version or another profile is
    // refused, with the numbers Qt gave.
    if (made.version() < qMakePair(3, 3) || made.profile() != QSurfaceFormat::CoreProfile) {
        return {nullptr, "no hay contexto OpenGL 3.3 núcleo (hay " +
                             std::to_string(made.majorVersion()) + "." +
                             std::to_string(made.minorVersion()) + ")"};
    }
    // Owned by no thread when handed out, the state make_current expects.
    context->moveToThread(nullptr);
    return {std::make_unique<QtGlContext>(std::move(surface), std::move(context)), {}};
}

}  // namespace fractals
