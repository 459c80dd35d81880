#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

#include "explorer_controller.h"
#include "x11_destroy_watch.h"
#include "x11_visibility_watch.h"
#include "x11_window_background.h"

class QMenu;

namespace fractals {

// The window of a fractal program under Qt: turns Qt's events into the
// ExplorerController's, paints its frames and shows its menu and dialogs.
class FractalWindow : public QWidget, private ExplorerWindow {
public:
    // Draws on `gpu` when it is ready, else on the CPU.
    explicit FractalWindow(int scene, std::shared_ptr<GpuPath> gpu = nullptr,
                           QWidget* parent = nullptr);
    ~FractalWindow() override;

    int scene() const { return controller_->scene(); }
    // The menu a right click opens, for the tests to look at.
    QMenu* context_menu() { return menu_; }
    // The sizes "Guardar imagen…" offers, the window's own first.
    std::vector<PictureSize> picture_size_choices() const
    {
        return controller_->picture_size_choices();
    }
    // What draws the pictures, for the tests to look at; null once stopped.
    FrameLoop* loop() { return controller_->loop(); }
    // A picture is being drawn or written to be saved.
    bool saving() const { return controller_->saving(); }
    // Returns to the view a saved picture carries (UTF-8 path), or says why not.
    void open_view(const std::string& path) { controller_->open_view(path); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void set_title(const std::string& title) override;
    void show_menu(const std::vector<MenuItem>& items, double x, double y) override;
    void menu_changed() override;
    bool full_screen() const override { return isFullScreen(); }
    void toggle_full_screen() override;
    void request_close() override { close(); }
    void close_now() override { close(); }
    void start_title_timer(int ms) override { title_timer_.start(ms); }
    void stop_title_timer() override { title_timer_.stop(); }
    LocalTime local_time() const override;
    std::optional<ChosenPicture> ask_where_to_save(const SaveOffer& offer) override;
    std::variant<std::unique_ptr<PictureTarget>, std::string> open_picture_file(
        const std::string& path, PictureFormat format, const PictureTexts& texts) override;
    void show_warning(const std::string& title, const std::string& text) override;
    LeaveAnswer ask_leave_while_saving(const std::string& title) override;
    void post(std::function<void()> task) override;
    std::optional<std::string> ask_which_view_to_open() override;
    std::optional<std::string> put_picture_on_clipboard(const std::vector<std::uint32_t>& pixels,
                                                        int width, int height) override;

    void on_window_destroyed();
    // The part of the window on some screen: nothing else is painted, so a
    // window far larger than the screen costs no memory for what cannot be seen.
    QRect on_screen() const;
    QPointF device_pixels(QPointF point) const { return point * devicePixelRatioF(); }
    // Nothing is drawn for a window minimised, hidden, not exposed, fully
    // covered or off every screen.
    void update_visibility();

    X11DestroyWatch destroy_watch_;
    X11VisibilityWatch visibility_watch_;
    X11WindowBackground background_{*this};
    QTimer title_timer_;
    QMenu* menu_ = nullptr;
    std::vector<std::uint32_t> stretched_;  // a frame stretched over the part being painted
    std::unique_ptr<ExplorerController> controller_;
};

}  // namespace fractals
