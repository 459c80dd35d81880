#pragma once

// Reading what a widget has drawn: grabbed images are in device pixels, the
// rectangles asked about in logical ones.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cmath>
#include <vector>

namespace rivaroz::testing {

inline QImage grab_image(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRect to_device(const QRect& logical, qreal ratio)
{
    const auto scale = [ratio](int value) { return static_cast<int>(std::lround(value * ratio)); };
    return QRect(QPoint(scale(logical.left()), scale(logical.top())),
                 QPoint(scale(logical.right() + 1) - 1, scale(logical.bottom() + 1) - 1));
}

// How many pixels of `area` differ from `background`.
inline int ink_in(const QImage& image, const QRect& area, QRgb background)
{
    int ink = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += image.pixel(x, y) != background;
    }
    return ink;
}

}  // namespace rivaroz::testing
