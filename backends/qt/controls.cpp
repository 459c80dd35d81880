/*
 * Provides three widgets. MnemonicLabel paints its caption itself through the style. FrameBox is a
 * group box with its own classic style that paints its lines over itself. PickComboBox emits
 * picked only for activations it expects. An event filter on the open list sets that expectation
 * for a left release or Enter on a pickable row. Opening the list clears it, and so does a queued
 * call after each such event.
 */
#include "backends/qt/controls.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>
#include <utility>

namespace rivaroz::qt {

MnemonicLabel::MnemonicLabel(QString caption, bool transparent, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption))
{
    // A transparent label leaves auto-fill off, so its parent's background shows through.
    setAutoFillBackground(!transparent);
    setFocusPolicy(Qt::NoFocus);
}

void MnemonicLabel::set_text(QString caption)
{
    caption_ = std::move(caption);
    update();
}

void MnemonicLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // TextShowMnemonic underlines the letter after an ampersand; no shortcut is registered, so the
    // letter does nothing.
    style()->drawItemText(&painter, rect(),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption_, QPalette::WindowText);
}

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setAutoFillBackground(true);
    // Fusion draws the caption above the border; the classic style breaks the
    // border with it. The style applies to this frame only, not its children.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        // Parenting the style to the frame makes the frame delete it.
        classic->setParent(this);
        setStyle(classic);
    }
}

void FrameBox::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    // The lines are drawn after the group box, so they lie over its background and border.
    drawing_.draw(*this);
}

PickComboBox::PickComboBox(bool pick_only, QWidget* parent)
    : QComboBox(parent), pick_only_(pick_only)
{
    // Editable for typing; NoInsert keeps typed text out of the list, and without a completer
    // typing never fills in a list entry.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Keys arrive at the view and mouse releases at its viewport, so both need the filter.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this] {
        // std::exchange clears the flag as it reads it, so one expected pick emits at most once;
        // when not pick-only, every activation emits.
        if (std::exchange(pick_expected_, false) || !pick_only_) emit picked();
    });
}

void PickComboBox::showPopup()
{
    // A stale expectation must not carry into the new popup.
    pick_expected_ = false;
    QComboBox::showPopup();
}

bool PickComboBox::is_pickable(const QModelIndex& index) const
{
    return index.isValid() && (index.flags() & Qt::ItemIsEnabled) &&
           (index.flags() & Qt::ItemIsSelectable);
}

void PickComboBox::expect_pick()
{
    pick_expected_ = true;
    // Runs once the event has been delivered, whether or not it picked.
    QMetaObject::invokeMethod(
        this, [this] { pick_expected_ = false; }, Qt::QueuedConnection);
}

// Installed after the list's own filters, so this runs before the list acts
// on the event.
bool PickComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // With the list closed there is nothing to pick from.
    if (!view()->isVisible()) return QComboBox::eventFilter(watched, event);
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // Only a left release over an enabled, selectable row counts.
        if (release->button() == Qt::LeftButton &&
            is_pickable(view()->indexAt(release->position().toPoint()))) {
            expect_pick();
        }
    } else if (watched == view() &&
               (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The list takes Enter already at the shortcut override.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && is_pickable(view()->currentIndex()))
            expect_pick();
    }
    return QComboBox::eventFilter(watched, event);
}

void PickComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!pick_only_) {
        QComboBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Alt with these keys passes through, so Alt+Down still opens the list; F4 reaches the
        // default case and does too.
        if (!(event->modifiers() & Qt::AltModifier)) {
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QComboBox::keyPressEvent(event);
}

void PickComboBox::wheelEvent(QWheelEvent* event)
{
    if (!pick_only_) {
        QComboBox::wheelEvent(event);
        return;
    }
    // Ignoring it lets the wheel event go on to the parent instead of stepping the selection.
    event->ignore();
}

}  // namespace rivaroz::qt
