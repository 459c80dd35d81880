#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QWidget>

#include "backends/qt/surface.h"

namespace rivaroz::qt {

// A label with no window behaviour of its own: its text starts at the top
// left, wraps at word boundaries, is clipped at the bottom edge and draws a
// mnemonic as an underlined letter without making it a shortcut.
class MnemonicLabel final : public QWidget {
    Q_OBJECT
public:
    MnemonicLabel(QString caption, bool transparent, QWidget* parent);
    QString text() const { return caption_; }
    void set_text(QString caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// A frame that paints its background, so that it covers what lies beneath it,
// and draws the lines placed on it.
class FrameBox final : public QGroupBox {
    Q_OBJECT
public:
    FrameBox(const QString& caption, QWidget* parent);
    SurfaceDrawing& drawing() { return drawing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceDrawing drawing_;
};

// An editable drop-down whose only Click is a pick from its open list: typed
// text, Return on typed text and arrow keys in the closed box are not picks.
class PickComboBox final : public QComboBox {
    Q_OBJECT
public:
    explicit PickComboBox(QWidget* parent);

signals:
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pick_in_progress_ = false;
};

}  // namespace rivaroz::qt
