#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace rivaroz::qt {

// A menu bar where Alt and a letter that several headings share always
// starts at the first of them, as a Windows menu does; Qt's shortcut map
// otherwise takes turns across separate presses, so that Alt+C would open
// "Fractal &C" one time and "A&cerda de ...." the next. With a drop-down
// open, the same keys go on to the next heading with that letter.
class MnemonicMenuBar final : public QMenuBar {
    Q_OBJECT
public:
    explicit MnemonicMenuBar(QWidget* parent);

    // The Alt key closes an open drop-down before the letter comes as a
    // shortcut: the letter then goes on from that heading, unless Alt is let
    // go first.
    void closed_by_alt(QAction* heading);

protected:
    bool event(QEvent* event) override;

private:
    QAction* open_heading() const;
    QAction* heading_for(const QKeySequence& mnemonic) const;
    void choose(QAction* heading);
    void forget_closed_by_alt();

    QPointer<QAction> closed_by_alt_;
    QObject* alt_watch_;  // sees Alt let go anywhere while closed_by_alt_ is set
};

// A drop-down of a MnemonicMenuBar.
class MnemonicDropDown final : public QMenu {
    Q_OBJECT
public:
    MnemonicDropDown(MnemonicMenuBar& bar, QWidget* parent) : QMenu(parent), bar_(bar) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MnemonicMenuBar& bar_;
};

}  // namespace rivaroz::qt
