/*
 * Wraps one TopLevelWidget and its controls for the core. The constructor builds a realisation
 * plan from the description and the window's logical DPI, then creates the controls through it.
 * Each later call maps a ControlRef, a name with an index, to a widget through the plan's
 * position. Text reads and writes choose their behaviour by the widget's actual type. Destruction
 * hides the window and defers its deletion.
 */
#include "backends/qt/qt_native_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "backends/qt/control_builder.h"
#include "backends/qt/controls.h"
#include "backends/qt/text.h"
#include "backends/qt/x11_taskbar.h"

namespace rivaroz::qt {

QtNativeWindow::QtNativeWindow(const ui::WindowDescription& description, app::WindowEvents& events)
    : window_(new TopLevelWidget(description, events)), plan_(description, window_->logical_dpi())
{
    // The builder is gone by the time the user clicks.
    controls_ = build_controls(
        plan_, window_->client_area(), *window_,
        [window = window_](app::ControlRef source) { window->report_click(source); });
}

QtNativeWindow::~QtNativeWindow()
{
    // Deferred: the window may be the one whose event is being handled now.
    window_->detach();
    // Hidden at once, even though deletion waits for the event loop.
    window_->hide();
    window_->deleteLater();
}

void QtNativeWindow::show_and_activate()
{
    // Asked for before show, so it applies from the window's first appearance, and only when
    // in_task_bar is off.
    if (!window_->description().in_task_bar) request_skip_taskbar(*window_);
    window_->show();
    // Raised and activated so the window comes to the front and takes the keyboard.
    window_->raise();
    window_->activateWindow();
}

void QtNativeWindow::hide()
{
    window_->hide();
}

bool QtNativeWindow::is_visible() const
{
    return window_->isVisible();
}

QWidget& QtNativeWindow::control(app::ControlRef ref) const
{
    // The plan turns name and index into a position, and controls_ is indexed by that same
    // position.
    return *controls_[plan_.position_of(ref.name, ref.index)];
}

QComboBox& QtNativeWindow::combo(app::ControlRef ref) const
{
    // The cast holds only because the plan's combo positions point at QComboBox widgets.
    return static_cast<QComboBox&>(*controls_[plan_.position_of_combo(ref.name, ref.index)]);
}

void QtNativeWindow::set_control_visible(app::ControlRef ref, bool visible)
{
    control(ref).setVisible(visible);
}

void QtNativeWindow::append_list_entry(app::ControlRef ref, std::string_view entry)
{
    combo(ref).addItem(to_qstring(entry));
}

std::string QtNativeWindow::list_entry(app::ControlRef ref, int row) const
{
    // A row outside the list gives an empty string.
    return combo(ref).itemText(row).toStdString();
}

std::string QtNativeWindow::control_text(app::ControlRef ref) const
{
    QWidget& widget = control(ref);
    // The box is editable, so its current text may be typed rather than one of the list entries.
    if (auto* box = qobject_cast<QComboBox*>(&widget)) return box->currentText().toStdString();
    if (auto* label = qobject_cast<MnemonicLabel*>(&widget)) return label->text().toStdString();
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) return frame->title().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(&widget)) return button->text().toStdString();
    // Any other kind of widget reads as empty.
    return {};
}

void QtNativeWindow::set_control_text(app::ControlRef ref, std::string_view text)
{
    QWidget& widget = control(ref);
    const QString value = to_qstring(text);
    if (auto* box = qobject_cast<QComboBox*>(&widget)) {
        // Changes only the edit field; the list entries stay as they are.
        box->setEditText(value);
    } else if (auto* label = qobject_cast<MnemonicLabel*>(&widget)) {
        label->set_text(value);
    } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        frame->setTitle(value);
    } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        // Writes to any other kind of widget are ignored.
        button->setText(value);
    }
}

}  // namespace rivaroz::qt
