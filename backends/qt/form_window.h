#pragma once

#include <QMainWindow>
#include <map>
#include <string>
#include <utility>

#include "app/backend.h"

namespace rivaroz::qt {

class ClientArea;

// The top-level widget of a realised window: an optional menu bar above the
// client area. Closing it through the frame is reported, not obeyed: the
// registry decides what a close does.
class FormWindow final : public QMainWindow {
    Q_OBJECT
public:
    FormWindow(const ui::WindowDescription& description, app::WindowEvents& events);

    const ui::WindowDescription& description() const { return description_; }
    ClientArea& client_area() const { return *client_area_; }
    // Stops reporting events; the window is on its way out.
    void detach() { events_ = nullptr; }
    // Positions the client area as described, through the current screen's
    // logical resolution.
    void place();
    // A description's twips in device-independent pixels of the window's screen.
    int to_pixels(int twips) const;
    // The client area as described: below the menu bar, in device-independent
    // screen pixels. (A zero-height central widget is parked elsewhere by the
    // layout, so it is measured from the window, not from that widget.)
    QPoint client_origin() const;
    QSize client_size() const;

    void report_click(app::ControlRef source);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menu();
    int menu_height() const;
    void apply_frame_style();

    const ui::WindowDescription& description_;
    app::WindowEvents* events_;
    ClientArea* client_area_;
};

// The core's handle on a FormWindow and its controls.
class QtNativeWindow final : public app::NativeWindow {
public:
    QtNativeWindow(const ui::WindowDescription& description, app::WindowEvents& events);
    ~QtNativeWindow() override;
    QtNativeWindow(const QtNativeWindow&) = delete;
    QtNativeWindow& operator=(const QtNativeWindow&) = delete;

    FormWindow& widget() const { return *window_; }

    void show_and_activate() override;
    void hide() override;
    bool is_visible() const override;
    void set_control_visible(app::ControlRef control, bool visible) override;
    void append_list_entry(app::ControlRef combo, std::string_view entry) override;
    std::string list_entry(app::ControlRef combo, int row) const override;
    int list_count(app::ControlRef combo) const override;
    std::string control_text(app::ControlRef control) const override;
    void set_control_text(app::ControlRef control, std::string_view text) override;

    QWidget& control(app::ControlRef ref) const;

private:
    FormWindow* window_;
    std::map<std::pair<std::string, int>, QWidget*> controls_;
};

}  // namespace rivaroz::qt
