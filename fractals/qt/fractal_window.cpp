#include "fractal_window.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "catalog.h"

namespace fractals {

namespace {

bool is_modifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R;
}

}  // namespace

FractalWindow::FractalWindow(int scene, QWidget* parent)
    : QWidget(parent), destroy_watch_(*this, [this] { on_window_destroyed(); }) {
    // Every pixel is painted from the frame; no background to flash through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 480);
    setWindowTitle(QString::fromUtf8(scene_info(scene).title.data(),
                                     static_cast<qsizetype>(scene_info(scene).title.size())));
    loop_ = std::make_unique<FrameLoop>(scene, [this] {
        // From the render thread: only queue a repaint. A call still queued
        // when the window goes is dropped with it.
        QMetaObject::invokeMethod(this, [this] { update(on_screen()); }, Qt::QueuedConnection);
    });
}

FractalWindow::~FractalWindow() { loop_.reset(); }

int FractalWindow::scene() const { return loop_ ? loop_->scene() : 0; }

void FractalWindow::show_scene(int scene) {
    const auto title = scene_info(scene).title;
    setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    loop_->set_scene(scene);
}

QRect FractalWindow::on_screen() const {
    QRegion screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens += screen->geometry();
    return (screens.translated(-mapToGlobal(QPoint(0, 0))) & rect()).boundingRect();
}

void FractalWindow::on_window_destroyed() {
    // Another program took the window away: there is nothing left to draw on.
    loop_.reset();
    QCoreApplication::quit();
}

void FractalWindow::paintEvent(QPaintEvent* event) {
    if (!loop_) return;
    QPainter painter(this);
    painter.setClipRect(event->rect() & on_screen());
    loop_->with_front_frame([&](const Frame& frame) {
        if (frame.pixels.empty()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        const QImage image(reinterpret_cast<const uchar*>(frame.pixels.data()), frame.width, frame.height,
                           static_cast<qsizetype>(frame.width) * 4, QImage::Format_RGB32);
        // A frame drawn smaller than the window is smoothed as it is scaled up.
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              frame.width != frame.target_width || frame.height != frame.target_height);
        painter.drawImage(rect(), image);
    });
}

void FractalWindow::resizeEvent(QResizeEvent*) {
    if (!loop_) return;
    const qreal ratio = devicePixelRatioF();
    loop_->resize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}

void FractalWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // A held key would race through the fractals; modifiers alone are not a choice.
    if (event->isAutoRepeat() || is_modifier(event->key()) || !loop_) return;
    show_scene(next_scene(loop_->scene()));
}

}  // namespace fractals
