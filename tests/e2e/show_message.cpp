// Shows the launcher's own message box with a text the test writes out, so
// that a screenshot of it can be set beside the one the launcher showed: the
// two match only when the launcher's text is that text.
#include <QApplication>

#include "backends/qt/qt_backend.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) return 2;
    rivaroz::qt::QtBackend backend;
    backend.show_error(argv[1]);
    return 0;
}
