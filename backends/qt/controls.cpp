#include "backends/qt/controls.h"

#include <QKeyEvent>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>

namespace rivaroz::qt {

MnemonicLabel::MnemonicLabel(QString caption, bool transparent, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)) {
    setAutoFillBackground(!transparent);
    setFocusPolicy(Qt::NoFocus);
}

void MnemonicLabel::set_text(QString caption) {
    caption_ = std::move(caption);
    update();
}

void MnemonicLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption_, QPalette::WindowText);
}

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAutoFillBackground(true);
}

void FrameBox::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    drawing_.draw(*this);
}

PickComboBox::PickComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this] {
        if (std::exchange(pick_in_progress_, false)) emit picked();
    });
}

bool PickComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        pick_in_progress_ = true;
    } else if (watched == view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) pick_in_progress_ = true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace rivaroz::qt
