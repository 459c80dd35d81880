#include <QApplication>

#include "app/run.h"
#include "backends/qt/qt_backend.h"
#include "forms/catalog.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RIVAROZ"));
    rivaroz::qt::QtBackend backend;
    return rivaroz::app::run_application(backend, rivaroz::forms::make_form);
}
