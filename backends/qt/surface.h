#pragma once

#include <QLine>
#include <QPixmap>
#include <QWidget>
#include <vector>

namespace rivaroz::qt {

// What a container draws on its own surface, beneath every child widget: its
// background picture and its lines.
class SurfaceDrawing {
public:
    void set_picture(QPixmap picture) { picture_ = std::move(picture); }
    void add_line(QLine line) { lines_.push_back(line); }
    void draw(QWidget& surface) const;

private:
    QPixmap picture_;
    std::vector<QLine> lines_;
};

// The client area of a window. A click anywhere on it that no child takes is a
// click on the window.
class ClientArea final : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {}
    SurfaceDrawing& drawing() { return drawing_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SurfaceDrawing drawing_;
    bool pressed_ = false;
};

}  // namespace rivaroz::qt
