// The launcher's own start-up, ended once the strip and the splash have both
// painted.
#include <QApplication>

#include "app/run.h"
#include "backends/qt/qt_backend.h"
#include "forms/form_table.h"
#include "paint_watch.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    PaintWatch watch({QStringLiteral("Form1"), QStringLiteral("Form3")});
    rivaroz::qt::QtBackend backend;
    return rivaroz::app::run_application(backend, rivaroz::forms::program_forms());
}
