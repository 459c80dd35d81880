#pragma once

#include <QMainWindow>

#include "app/backend.h"

namespace rivaroz::qt {

class ClientArea;

// The top-level widget of a realised window: an optional menu bar above the
// client area. Closing it through the frame is reported, not obeyed: the
// registry decides what a close does.
class TopLevelWidget final : public QMainWindow {
    Q_OBJECT
public:
    TopLevelWidget(const ui::WindowDescription& description, app::WindowEvents& events);

    const ui::WindowDescription& description() const { return description_; }
    ClientArea& client_area() const { return *client_area_; }
    // Stops reporting events; the window is on its way out.
    void detach() { events_ = nullptr; }
    // Positions the client area as described, through the current screen's
    // logical resolution.
    void place();
    // The logical resolution of the window's screen, through which its
    // description's twips become device-independent pixels.
    double logical_dpi() const;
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

}  // namespace rivaroz::qt
