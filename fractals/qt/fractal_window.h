#pragma once

#include <QWidget>
#include <memory>

#include "frame_loop.h"

namespace fractals {

// The window of a fractal program: shows frames from a FrameLoop, Esc closes
// it, any other key moves on to the next fractal.
class FractalWindow : public QWidget {
public:
    explicit FractalWindow(int scene, QWidget* parent = nullptr);
    ~FractalWindow() override;

    int scene() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_scene(int scene);

    std::unique_ptr<FrameLoop> loop_;
};

}  // namespace fractals
