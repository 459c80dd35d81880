/*
 * FormWindow is a main window built from a description. It sets the title, icon, font and frame
 * flags, builds a menu bar from the menu tree and a client area showing the picture, and places
 * itself on screen from twip coordinates. It forwards clicks and close requests to the
 * WindowEvents it holds. QtNativeWindow owns one FormWindow and its controls, finds a control by
 * name and index, and acts on it according to its widget type. A close request never closes the
 * window itself: the core decides, and destroying QtNativeWindow detaches, hides and defers
 * deletion.
 */
#include "backends/qt/form_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <stdexcept>

#include "backends/qt/assets.h"
#include "backends/qt/control_builder.h"
#include "backends/qt/controls.h"
#include "backends/qt/surface.h"
#include "backends/qt/text.h"
#include "backends/qt/x11_taskbar.h"

namespace rivaroz::qt {

namespace {

void add_menu_items(QWidget& menu, std::span<const ui::MenuItem> items, FormWindow& window) {
    for (const ui::MenuItem& item : items) {
        // Each action and drop-down is parented to its menu, which therefore deletes it.
        auto* action = new QAction(to_qstring(item.caption), &menu);
        action->setObjectName(to_qstring(item.name));
        if (!item.children.empty()) {
            auto* drop_down = new QMenu(&menu);
            add_menu_items(*drop_down, item.children, window);
            action->setMenu(drop_down);
        } else {
            // Only leaf items report a click, by name with no index, and the connection ends with
            // the window.
            QObject::connect(action, &QAction::triggered, &window,
                             [&window, name = item.name] { window.report_click({name}); });
        }
        menu.addAction(action);
    }
}

}  // namespace

FormWindow::FormWindow(const ui::WindowDescription& description, app::WindowEvents& events)
    : description_(description), events_(&events), client_area_(new ClientArea(this)) {
    // Closing never deletes the window; only QtNativeWindow's destructor does.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(to_qstring(description.caption));
    setObjectName(to_qstring(description.name));
    if (description.icon != ui::Asset::None) setWindowIcon(load_icon(description.icon));
    if (description.font) setFont(to_qfont(*description.font));
    apply_frame_style();
    setCentralWidget(client_area_);
    client_area_->drawing().set_picture(load_picture(description.picture));
    // A click on the client area itself reports the window, with an empty source.
    connect(client_area_, &ClientArea::clicked, this, [this] { report_click({}); });
    build_menu();
    place();
}

void FormWindow::apply_frame_style() {
    Qt::WindowFlags flags = Qt::Window;
    if (description_.border_style == ui::BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint keeps only the hints listed, so the system menu, close, minimise and
        // maximise buttons appear only where the description asks for them.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (description_.control_box) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (description_.min_button) flags |= Qt::WindowMinimizeButtonHint;
        // A maximise button appears only on a sizable border.
        if (description_.max_button && description_.border_style == ui::BorderStyle::Sizable) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    setWindowFlags(flags);
}

void FormWindow::build_menu() {
    if (description_.menu.empty()) return;
    add_menu_items(*menuBar(), description_.menu, *this);
}

void FormWindow::place() {
    const ui::Rect& client = description_.client;
    // Description coordinates are twips, converted with the screen's logical DPI and measured from
    // the screen's top-left corner.
    const QPoint origin = screen()->geometry().topLeft() + QPoint(to_pixels(client.left), to_pixels(client.top));
    const QSize client_size(to_pixels(client.width), to_pixels(client.height));
    // The menu bar lies inside the widget, above what the description calls
    // the client area.
    const int menu_height = description_.menu.empty() ? 0 : menuBar()->heightForWidth(client_size.width());
    // The outer rectangle starts higher and grows taller by the menu height, so the client area
    // lands where described. For example, a client top of 200 px with a 20 px menu gives an outer
    // top of 180 and a height of client + 20.
    const QRect outer(origin.x(), origin.y() - menu_height, client_size.width(), client_size.height() + menu_height);
    if (description_.border_style == ui::BorderStyle::Sizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Any other border fixes the size, so the user cannot resize it.
        setFixedSize(outer.size());
    }
    client_area_->setMinimumSize(0, 0);
    setGeometry(outer);
}

int FormWindow::to_pixels(int twips) const { return ui::twips_to_pixels(twips, screen()->logicalDotsPerInch()); }

// The actual menu bar height is used once it is laid out, whereas place() had to estimate it with
// heightForWidth.
int FormWindow::menu_height() const { return description_.menu.empty() ? 0 : menuBar()->height(); }

QPoint FormWindow::client_origin() const { return mapToGlobal(QPoint(0, menu_height())); }

QSize FormWindow::client_size() const { return {width(), height() - menu_height()}; }

void FormWindow::report_click(app::ControlRef source) {
    // events_ may be null, and then clicks are dropped.
    if (events_) events_->on_click(description_.name, source);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; the core unloads it, which destroys this window's
    // QtNativeWindow.
    event->ignore();
    if (events_) events_->on_close_requested(description_.name);
}

QtNativeWindow::QtNativeWindow(const ui::WindowDescription& description, app::WindowEvents& events)
    : window_(new FormWindow(description, events)) {
    controls_ = build_controls(*window_);
}

QtNativeWindow::~QtNativeWindow() {
    // Deferred: the window may be the one whose event is being handled now.
    window_->detach();
    // It is hidden now, so it vanishes at once even though deletion waits for the event loop.
    window_->hide();
    window_->deleteLater();
}

void QtNativeWindow::show_and_activate() {
    // The taskbar request is made before the window is shown.
    if (!window_->description().in_task_bar) request_skip_taskbar(*window_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtNativeWindow::hide() { window_->hide(); }

bool QtNativeWindow::is_visible() const { return window_->isVisible(); }

QWidget& QtNativeWindow::control(app::ControlRef ref) const {
    // The lookup uses both name and index; the error message quotes the window's name and the
    // control's name, but not its index.
    const auto it = controls_.find({std::string(ref.name), ref.index});
    if (it == controls_.end()) {
        throw std::logic_error(std::string(window_->description().name) + " has no control " + std::string(ref.name));
    }
    return *it->second;
}

void QtNativeWindow::set_control_visible(app::ControlRef ref, bool visible) { control(ref).setVisible(visible); }

namespace {

QComboBox& as_combo(QWidget& widget) {
    auto* combo = qobject_cast<QComboBox*>(&widget);
    // The message quotes the object name, which build_controls sets to the control's display name.
    if (!combo) throw std::logic_error("not a combo box: " + widget.objectName().toStdString());
    return *combo;
}

}  // namespace

void QtNativeWindow::append_list_entry(app::ControlRef ref, std::string_view entry) {
    as_combo(control(ref)).addItem(to_qstring(entry));
}

std::string QtNativeWindow::list_entry(app::ControlRef ref, int row) const {
    return as_combo(control(ref)).itemText(row).toStdString();
}

int QtNativeWindow::list_count(app::ControlRef ref) const { return as_combo(control(ref)).count(); }

std::string QtNativeWindow::control_text(app::ControlRef ref) const {
    QWidget& widget = control(ref);
    // Types are tried as combo box, label, group box, then button; any other widget gives empty
    // text, and set_control_text leaves such a widget unchanged.
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) return combo->currentText().toStdString();
    if (auto* label = qobject_cast<MnemonicLabel*>(&widget)) return label->text().toStdString();
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) return frame->title().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(&widget)) return button->text().toStdString();
    return {};
}

void QtNativeWindow::set_control_text(app::ControlRef ref, std::string_view text) {
    QWidget& widget = control(ref);
    const QString value = to_qstring(text);
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        // Only the edit text changes: the list is untouched and no activation happens, so no Click
        // is raised.
        combo->setEditText(value);
    } else if (auto* label = qobject_cast<MnemonicLabel*>(&widget)) {
        label->set_text(value);
    } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        frame->setTitle(value);
    } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        button->setText(value);
    }
}

}  // namespace rivaroz::qt
