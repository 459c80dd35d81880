#include <QApplication>

#include "fractal_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    fractals::FractalWindow window(FRACTALS_START_SCENE);
    window.show();
    return QApplication::exec();
}
