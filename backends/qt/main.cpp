/*
 * Starts the launcher. It first decides from the command line and the environment whether to run
 * at all. It then builds QApplication with any chosen platform added to its arguments, names and
 * localises it, and hands the backend and the program's forms to the core's run loop.
 */
#include <QApplication>

#include "app/run.h"
#include "backends/qt/qt_backend.h"
#include "backends/qt/startup/start_up.h"
#include "forms/form_table.h"

namespace {

rivaroz::qt::ProgramIdentity launcher_identity()
{
    return {QStringLiteral("rivaroz"),
            QStringLiteral("Lanzador de los once programas de fractales en 3D de RIVAROZ."),
            QStringLiteral("En una sesión Wayland con XWayland sus ventanas se abren en X11, donde "
                           "pueden colocarse solas; QT_QPA_PLATFORM elige otra plataforma.")};
}

}  // namespace

int main(int argc, char** argv)
{
    // Runs before QApplication exists, so help, version and refusals print without a display; a
    // set exit_status ends the program here with that code.
    auto start = rivaroz::qt::decide_start(argc, argv, launcher_identity(),
                                           rivaroz::qt::PlatformPolicy::kX11OnWayland);
    if (start.exit_status) return *start.exit_status;
    // Declared before the application so it outlives it, because QApplication keeps the argc
    // reference and argv pointers for its whole life.
    rivaroz::qt::QtArguments qt_arguments(argc, argv, start.platform);
    QApplication application(qt_arguments.count(), qt_arguments.values());
    // The display is released only now that QApplication exists.
    start.display = {};
    rivaroz::qt::name_application();
    // Needs the application object, which becomes the parent of the translator it installs.
    rivaroz::qt::use_spanish_for_qt_texts();
    rivaroz::qt::QtBackend backend;
    return rivaroz::app::run_application(backend, rivaroz::forms::program_forms());
}
