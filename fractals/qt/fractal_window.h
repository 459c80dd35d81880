#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "frame_loop.h"
#include "picture_saver.h"
#include "picture_sizes.h"
#include "x11_destroy_watch.h"
#include "x11_visibility_watch.h"

class QAction;
class QMenu;

namespace fractals {

// The window of a fractal program: shows frames from a FrameLoop, Esc closes
// it, any other key moves on to the next fractal. Dragging orbits (left
// button) or pans (right button, or Shift), the wheel zooms towards the
// cursor, a double click switches full screen, a right click opens a menu.
class FractalWindow : public QWidget {
public:
    explicit FractalWindow(int scene, QWidget* parent = nullptr);
    ~FractalWindow() override;

    int scene() const;
    // The menu a right click opens, for the tests to look at.
    QMenu* context_menu();
    // The sizes "Guardar imagen…" offers, the window's own first.
    std::vector<PictureSize> picture_size_choices() const;
    // A picture is being drawn or written to be saved.
    bool saving() const { return saver_.busy(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Closing while a picture is being saved asks whether to wait for it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_scene(int scene);
    void show_scene_title(int scene);
    void on_window_destroyed();
    // The part of the window on some screen: nothing else is painted, so a
    // window far larger than the screen costs no memory for what cannot be seen.
    QRect on_screen() const;
    QPointF device_pixels(QPointF point) const;
    // "límite de acercamiento" in the title for a moment: the wheel was refused.
    void show_zoom_limit();
    void toggle_full_screen();
    void toggle_pause();
    void build_menu();
    // Asks where, then draws the picture with four samples a pixel on a
    // thread of its own and writes it; progress shows in the title.
    void save_picture();
    void picture_saved(const QString& path);
    void show_save_failure(const QString& path, const QString& reason);
    // Nothing is drawn for a window minimised, hidden, not exposed, fully
    // covered or off every screen.
    void update_visibility();

    std::unique_ptr<FrameLoop> loop_;
    X11DestroyWatch destroy_watch_;
    X11VisibilityWatch visibility_watch_;
    QTimer zoom_limit_title_;  // puts the plain title back
    QMenu* menu_ = nullptr;
    QAction* pause_action_ = nullptr;
    QAction* full_screen_action_ = nullptr;
    QAction* save_action_ = nullptr;
    PictureSaver saver_;
    bool close_after_save_ = false;  // asked to close, and chose to wait for the picture
    QPointF drag_from_, right_press_;
    bool right_dragged_ = false;
};

}  // namespace fractals
