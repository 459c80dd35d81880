/*
 * Paints a container's background picture and its lines, and turns a left-button press and release
 * inside the client area into one clicked signal. Painting runs on every paint event from the
 * SurfaceDrawing that the client area owns, so anything set on it shows at the next repaint.
 */
#include "backends/qt/surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace rivaroz::qt {

void SurfaceDrawing::draw(QWidget& surface) const
{
    QPainter painter(&surface);
    if (!picture_.isNull()) {
        // One picture pixel to one device pixel, never stretched; the widget
        // clips what does not fit.
        const QSizeF device_size = QSizeF(picture_.size()) / surface.devicePixelRatioF();
        painter.drawPixmap(QRectF(QPointF(0, 0), device_size), picture_, QRectF(picture_.rect()));
    }
    if (!lines_.empty()) {
        // The pen is one pixel wide in the palette's text colour, so lines follow the widget's
        // colour scheme.
        painter.setPen(QPen(surface.palette().color(QPalette::WindowText), 1));
        for (const QLine& line : lines_) painter.drawLine(line);
    }
}

void ClientArea::paintEvent(QPaintEvent*)
{
    drawing_.draw(*this);
}

void ClientArea::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms the click; a press of any other button disarms it.
    pressed_ = event->button() == Qt::LeftButton;
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared on every release, so each press can produce at most one click.
    const bool was_pressed = std::exchange(pressed_, false);
    // Letting go outside the widget's rectangle cancels the click, even after a left press inside
    // it.
    if (was_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace rivaroz::qt
