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
// and draws the lines placed on it. Its caption sits in the top border,
// breaking the line; without a caption the border is unbroken.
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

// An editable drop-down. When pick-only, its only Click is a pick from its
// open list, by mouse or by Enter. Typed text, Return on typed text and focus
// changes are not picks; in the closed box the arrow keys and the wheel do not
// step through the list either, so the text never changes behind the user's
// back. Alt+Down and F4 open the list. Otherwise it is Qt's own combo box,
// whose every activation is a Click.
class PickComboBox final : public QComboBox {
    Q_OBJECT
public:
    PickComboBox(bool pick_only, QWidget* parent);

    void showPopup() override;

signals:
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool is_pickable(const QModelIndex& index) const;
    // The list accepts the entry within the event now being delivered; a
    // pick is only what that event activates.
    void expect_pick();

    const bool pick_only_;
    bool pick_expected_ = false;
};

}  // namespace rivaroz::qt
