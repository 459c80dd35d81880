/*
 * Builds a Qt main window from a window description: frame flags from the planned frame, a
 * ClientArea as central widget holding the picture, a menu bar from the nested menu items, then
 * its geometry. Clicks on leaf menu items and on bare client area both go through report_click to
 * the WindowEvents. A leaf sends its own name, and the bare client area sends an empty reference.
 * Closes through the frame are ignored and only reported. The frame plan is recomputed from the
 * current screen's logical DPI whenever flags or geometry are set.
 */
#include "backends/qt/top_level_widget.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

#include "backends/qt/assets.h"
#include "backends/qt/mnemonic_menu_bar.h"
#include "backends/qt/surface.h"
#include "backends/qt/text.h"
#include "ui/realisation_plan.h"

namespace rivaroz::qt {

namespace {

// Recursive: an item with children becomes an action that opens a MnemonicDropDown filled from
// those children, and only a leaf reports clicks. Each action and drop-down is parented to the
// menu it sits in, so Qt deletes them along with it.
void add_menu_items(QWidget& menu, std::span<const ui::MenuItem> items, MnemonicMenuBar& bar,
                    TopLevelWidget& window)
{
    for (const ui::MenuItem& item : items) {
        auto* action = new QAction(to_qstring(item.caption), &menu);
        action->setObjectName(to_qstring(item.name));
        if (!item.children.empty()) {
            auto* drop_down = new MnemonicDropDown(bar, &menu);
            add_menu_items(*drop_down, item.children, bar, window);
            action->setMenu(drop_down);
        } else {
            // The lambda keeps its own copy of the name, and the window serves as the connection's
            // context, so the connection ends when the window is destroyed.
            QObject::connect(action, &QAction::triggered, &window,
                             [&window, name = item.name] { window.report_click({name}); });
        }
        menu.addAction(action);
    }
}

}  // namespace

TopLevelWidget::TopLevelWidget(const ui::WindowDescription& description, app::WindowEvents& events)
    : description_(description), events_(&events), client_area_(new ClientArea(this))
{
    // Closing never destroys the widget; with closeEvent ignoring the event, it lives until its
    // owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(to_qstring(description.caption));
    setObjectName(to_qstring(description.name));
    if (description.icon != ui::Asset::kNone) setWindowIcon(load_icon(description.icon));
    if (description.font) setFont(to_qfont(*description.font));
    // Flags are set before the widget is first shown, because changing window flags hides a widget
    // that is showing.
    apply_frame_style();
    setCentralWidget(client_area_);
    client_area_->drawing().set_picture(load_picture(description.picture));
    // An empty control reference marks a click on the window itself.
    connect(client_area_, &ClientArea::clicked, this, [this] { report_click({}); });
    build_menu();
    place();
}

void TopLevelWidget::apply_frame_style()
{
    const ui::PlannedFrame frame = ui::plan_frame(description_, logical_dpi());
    Qt::WindowFlags flags = Qt::Window;
    if (!frame.title_bar) {
        // Without a title bar the frame goes entirely. With one, CustomizeWindowHint drops the
        // default buttons, so only those the plan asks for are added below.
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    if (frame.control_box) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame.minimise_box) flags |= Qt::WindowMinimizeButtonHint;
    if (frame.maximise_box) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void TopLevelWidget::build_menu()
{
    if (description_.menu.empty()) return;
    auto* bar = new MnemonicMenuBar(this);
    setMenuBar(bar);
    add_menu_items(*bar, description_.menu, *bar, *this);
}

void TopLevelWidget::place()
{
    const ui::PlannedFrame frame = ui::plan_frame(description_, logical_dpi());
    // The described client origin is relative to the screen's top-left corner, and the outer
    // rectangle then rises by the menu height. Example: client 300×200 at (150,120) with a
    // 20-pixel bar gives an outer rectangle at (150,100), 300×220.
    const QPoint origin =
        screen()->geometry().topLeft() + QPoint(frame.client.left, frame.client.top);
    const QSize client_size(frame.client.width, frame.client.height);
    // The menu bar lies inside the widget, above what the description calls
    // the client area.
    const int menu_height =
        description_.menu.empty() ? 0 : menuBar()->heightForWidth(client_size.width());
    const QRect outer(origin.x(), origin.y() - menu_height, client_size.width(),
                      client_size.height() + menu_height);
    if (frame.resizable) {
        // Clears any limits left by an earlier fixed-size placement, since place can run again on
        // the same window.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(outer.size());
    }
    // The outer size alone then sets the client area, even down to zero height.
    client_area_->setMinimumSize(0, 0);
    setGeometry(outer);
}

double TopLevelWidget::logical_dpi() const
{
    return screen()->logicalDotsPerInch();
}

int TopLevelWidget::menu_height() const
{
    // Uses the bar's actual height, whereas place asks what height it would need.
    return description_.menu.empty() ? 0 : menuBar()->height();
}

QPoint TopLevelWidget::client_origin() const
{
    // The point just below the menu bar, in global screen coordinates.
    return mapToGlobal(QPoint(0, menu_height()));
}

QSize TopLevelWidget::client_size() const
{
    return {width(), height() - menu_height()};
}

void TopLevelWidget::report_click(app::ControlRef source)
{
    // After detach, events_ is null and clicks are dropped.
    if (events_) events_->on_click(description_.name, source);
}

void TopLevelWidget::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; the events receiver decides what happens.
    event->ignore();
    if (events_) events_->on_close_requested(description_.name);
}

}  // namespace rivaroz::qt
