#pragma once

#include <QMenu>
#include <QMenuBar>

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

    // Alt and `key` pressed in an open drop-down: goes on to the heading
    // with that letter, if any. False when no heading has it.
    bool go_on(Qt::Key key);

protected:
    bool event(QEvent* event) override;

private:
    QAction* open_heading() const;
    QAction* heading_for(const QKeySequence& mnemonic) const;
    void choose(QAction* heading);
};

// A drop-down of a MnemonicMenuBar. Alt closes it when let go alone, not when
// pressed: until then the drop-down keeps the keyboard, so a letter typed at
// once with it is not lost to a window that is closing.
class MnemonicDropDown final : public QMenu {
    Q_OBJECT
public:
    MnemonicDropDown(MnemonicMenuBar& bar, QWidget* parent) : QMenu(parent), bar_(bar) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MnemonicMenuBar& bar_;
    bool alt_alone_ = false;
};

}  // namespace rivaroz::qt
