#include "backends/qt/mnemonic_menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace rivaroz::qt {

namespace {

bool is_alt(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Alt || event.key() == Qt::Key_Meta;
}

// Calls back when Alt is let go or a mouse button pressed, wherever.
class AltWatch final : public QObject {
public:
    AltWatch(QObject* parent, std::function<void()> on_let_go)
        : QObject(parent), on_let_go_(std::move(on_let_go))
    {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyRelease && is_alt(*static_cast<QKeyEvent*>(event))) ||
            event->type() == QEvent::MouseButtonPress)
            on_let_go_();
        return false;
    }

private:
    std::function<void()> on_let_go_;
};

}  // namespace

MnemonicMenuBar::MnemonicMenuBar(QWidget* parent)
    : QMenuBar(parent), alt_watch_(new AltWatch(this, [this] { forget_closed_by_alt(); }))
{}

void MnemonicMenuBar::closed_by_alt(QAction* heading)
{
    closed_by_alt_ = heading;
    qApp->installEventFilter(alt_watch_);
}

void MnemonicMenuBar::forget_closed_by_alt()
{
    closed_by_alt_ = nullptr;
    qApp->removeEventFilter(alt_watch_);
}

bool MnemonicMenuBar::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Only a shared letter is ambiguous; Qt's own handling is right for the rest.
        QAction* heading = shortcut->isAmbiguous() ? heading_for(shortcut->key()) : nullptr;
        forget_closed_by_alt();
        if (heading) {
            choose(heading);
            return true;
        }
    }
    return QMenuBar::event(event);
}

QAction* MnemonicMenuBar::open_heading() const
{
    QAction* current = activeAction();
    return current && current->menu() && current->menu()->isVisible() ? current : nullptr;
}

QAction* MnemonicMenuBar::heading_for(const QKeySequence& mnemonic) const
{
    QList<QAction*> matching;
    for (QAction* action : actions()) {
        if (action->isVisible() && action->isEnabled() &&
            QKeySequence::mnemonic(action->text()) == mnemonic)
            matching.append(action);
    }
    if (matching.isEmpty()) return nullptr;
    QAction* from = open_heading();
    if (!from) from = closed_by_alt_;
    const qsizetype open = matching.indexOf(from);
    return matching[open < 0 ? 0 : (open + 1) % matching.size()];
}

void MnemonicMenuBar::choose(QAction* heading)
{
    if (QAction* open = open_heading(); open && open != heading) open->menu()->hide();
    QMenu* drop_down = heading->menu();
    if (!drop_down) {
        heading->trigger();
        return;
    }
    if (drop_down->isVisible()) return;
    setActiveAction(heading);
    // As Qt does for a mnemonic: the first item is highlighted.
    const QList<QAction*> items = drop_down->actions();
    const auto first = std::ranges::find_if(items, [](const QAction* item) {
        return item->isVisible() && item->isEnabled() && !item->isSeparator();
    });
    if (first != items.end()) drop_down->setActiveAction(*first);
}

void MnemonicDropDown::keyPressEvent(QKeyEvent* event)
{
    const bool alt = is_alt(*event);
    QMenu::keyPressEvent(event);
    if (alt && !isVisible()) bar_.closed_by_alt(menuAction());
}

}  // namespace rivaroz::qt
