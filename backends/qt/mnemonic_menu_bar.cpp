#include "backends/qt/mnemonic_menu_bar.h"

#include <QKeyEvent>
#include <QShortcutEvent>

#include <algorithm>
#include <utility>

namespace rivaroz::qt {

namespace {

bool is_alt(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Alt || event.key() == Qt::Key_Meta;
}

}  // namespace

MnemonicMenuBar::MnemonicMenuBar(QWidget* parent) : QMenuBar(parent) {}

bool MnemonicMenuBar::go_on(Qt::Key key)
{
    QAction* heading = heading_for(QKeySequence(QKeyCombination(Qt::AltModifier, key)));
    if (heading) choose(heading);
    return heading != nullptr;
}

bool MnemonicMenuBar::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Only a shared letter is ambiguous; Qt's own handling is right for the rest.
        if (shortcut->isAmbiguous()) {
            if (QAction* heading = heading_for(shortcut->key())) {
                choose(heading);
                return true;
            }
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
    const qsizetype open = matching.indexOf(open_heading());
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
    if (is_alt(*event)) {
        alt_alone_ = true;
        return;
    }
    alt_alone_ = false;
    if (event->modifiers() & Qt::AltModifier) {
        // A letter with Alt belongs to the menu bar, never to this drop-down's
        // items; a letter no heading has closes the drop-down, as Alt would.
        if (!bar_.go_on(Qt::Key(event->key()))) hide();
        return;
    }
    QMenu::keyPressEvent(event);
}

void MnemonicDropDown::keyReleaseEvent(QKeyEvent* event)
{
    if (is_alt(*event) && std::exchange(alt_alone_, false)) {
        hide();
        return;
    }
    QMenu::keyReleaseEvent(event);
}

void MnemonicDropDown::showEvent(QShowEvent* event)
{
    alt_alone_ = false;  // an Alt pressed before it last closed another way
    QMenu::showEvent(event);
}

}  // namespace rivaroz::qt
