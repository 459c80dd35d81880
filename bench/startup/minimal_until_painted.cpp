// The least a Qt 6 program can do to show what the launcher shows at start-up:
// a window with a menu bar and a window with a 600 x 274 picture.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

#include "paint_watch.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    PaintWatch watch({QStringLiteral("menu"), QStringLiteral("picture")});
    QMainWindow menu_window;
    menu_window.setObjectName(QStringLiteral("menu"));
    for (const char* title :
         {"Fractal &E", "Fractal &C", "Fractal &G", "Fractal &P", "&Ayuda", "A&cerda", "&Salida"}) {
        menu_window.menuBar()->addMenu(QString::fromUtf8(title));
    }
    menu_window.setGeometry(1, 23, 634, 19);
    QLabel picture;
    picture.setObjectName(QStringLiteral("picture"));
    picture.setPixmap(QPixmap(QStringLiteral(BENCH_PICTURE)));
    picture.setGeometry(17, 90, 600, 227);
    picture.setWindowFlags(Qt::FramelessWindowHint);
    picture.show();
    menu_window.show();
    return QApplication::exec();
}
