#include <QApplication>

#include "after_first_picture.h"
#include "backends/qt/startup/start_up.h"
#include "catalog.h"
#include "fractal_window.h"
#include "gpu_path.h"
#include "qt_gl_context.h"

namespace {

rivaroz::qt::ProgramIdentity fractal_identity(int scene)
{
    const fractals::SceneInfo& info = fractals::scene_info(scene);
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    return {text(info.program) + QStringLiteral(".exe"),
            QStringLiteral("Dibuja en 3D el %1, uno de los fractales que abre el menú de RIVAROZ.")
                .arg(text(info.title)),
            QStringLiteral("IMAGEN: una imagen PNG guardada por cualquiera de los fractales de "
                           "RIVAROZ; se abre su vista (el fractal, el momento y la cámara), en "
                           "pausa."),
            QStringLiteral("IMAGEN")};
}

}  // namespace

int main(int argc, char** argv)
{
    auto start = rivaroz::qt::decide_start(argc, argv, fractal_identity(FRACTALS_START_SCENE),
                                           rivaroz::qt::PlatformPolicy::kQtDefault);
    if (start.exit_status) return *start.exit_status;
    rivaroz::qt::QtArguments qt_arguments(argc, argv, start.platform);
    QApplication app(qt_arguments.count(), qt_arguments.values());
    start.display = {};
    rivaroz::qt::name_application();
    rivaroz::qt::use_spanish_for_qt_texts();
    // Let go after the window. Qt makes the context's surface on this thread,
    // which takes tens of ms: it is made once the first picture (the CPU's)
    // is on the screen.
    fractals::GpuPathInstallation gpu(fractals::make_qt_gl_context,
                                      fractals::GpuPathInstallation::MakerThread::kCalling);
    fractals::FractalWindow window(FRACTALS_START_SCENE, gpu.path());
    fractals::after_first_picture(window, [&gpu] { gpu.make_context_now(); });
    window.show();
    // A saved picture named on the command line: its view, as if dropped.
    if (!start.file.empty()) window.open_view(start.file);
    return QApplication::exec();
}
