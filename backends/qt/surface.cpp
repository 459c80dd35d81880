#include "backends/qt/surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace rivaroz::qt {

void SurfaceDrawing::draw(QWidget& surface) const {
    QPainter painter(&surface);
    if (!picture_.isNull()) {
        // One picture pixel to one device pixel, never stretched; the widget
        // clips what does not fit.
        QPixmap picture = picture_;
        picture.setDevicePixelRatio(surface.devicePixelRatioF());
        painter.drawPixmap(0, 0, picture);
    }
    if (!lines_.empty()) {
        painter.setPen(QPen(surface.palette().color(QPalette::WindowText), 1));
        for (const QLine& line : lines_) painter.drawLine(line);
    }
}

void ClientArea::paintEvent(QPaintEvent*) { drawing_.draw(*this); }

void ClientArea::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    const bool was_pressed = std::exchange(pressed_, false);
    if (was_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace rivaroz::qt
