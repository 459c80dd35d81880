#pragma once

#include <QWidget>
#include <memory>

#include "frame_loop.h"
#include "x11_destroy_watch.h"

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
    void on_window_destroyed();
    // The part of the window on some screen: nothing else is painted, so a
    // window far larger than the screen costs no memory for what cannot be seen.
    QRect on_screen() const;

    std::unique_ptr<FrameLoop> loop_;
    X11DestroyWatch destroy_watch_;
};

}  // namespace fractals
