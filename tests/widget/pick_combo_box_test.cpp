// The topic selector's combo box: only a pick from its open list counts as a
// Click, driven here with real key and mouse events.
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "backends/qt/controls.h"
#include "gtest/gtest.h"
#include "tests/common/selector_cases.h"

namespace rivaroz::testing {
namespace {

// Each test starts with a shown host window holding one pick-only combo box, filled from
// kSelectorEntries, with the edit text "Menu" and the keyboard focus.
class PickComboBoxTest : public ::testing::Test {
public:
    void SetUp() override { make_combo(true); }

    // Builds a new combo box so that a test can swap in one with a different pick_only setting.
    // The host must be the active window before the focus is set, or the later key clicks would
    // not reach the box.
    void make_combo(bool pick_only)
    {
        // Deleting nullptr does nothing, which covers the first call from SetUp; later calls leave
        // only the new box on the host.
        delete combo;
        host.resize(400, 300);
        combo = new qt::PickComboBox(pick_only, &host);
        combo->setGeometry(20, 20, 240, 24);
        for (const char* entry : kSelectorEntries) combo->addItem(QString::fromUtf8(entry));
        combo->setEditText(QStringLiteral("Menu"));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        combo->setFocus();
    }

    // Clicks the centre of row `row`'s rectangle inside the view's viewport, because the viewport
    // is the widget that receives mouse input for the list.
    void pick_by_mouse(int row)
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }

    // Alt+Down opens the list on the current entry; Down moves through it.
    void pick_by_keyboard(int steps_down)
    {
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(combo->view()->isVisible()) << "Alt+Down opens the list";
        // The test resets the current index to 0 before each case, so steps_down equals the row
        // taken: two Down presses take row 2.
        for (int step = 0; step < steps_down; ++step) QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }

    void type(const QString& text)
    {
        // Ctrl+A selects the whole edit text, so the typed text replaces "Menu" instead of being
        // added to it.
        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(combo, text);
    }

    void roll_wheel_down()
    {
        // The event carries the box's centre in both local and global coordinates. An angle delta
        // of (0, -120) is one standard wheel notch rolled down.
        const QPointF centre = QRectF(combo->rect()).center();
        QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event at once, so its effect is in place before perform returns.
        QApplication::sendEvent(combo, &wheel);
    }

    void type_and_return(const char* text)
    {
        type(QString::fromUtf8(text));
        QTest::keyClick(combo, Qt::Key_Return);
    }

    // The popup is let go by a release below its entries, or failing that by Escape.
    void open_and_let_go_beside()
    {
        combo->showPopup();
        QWidget* viewport = combo->view()->viewport();
        // The release point is 4 px below the viewport's bottom edge, outside every entry.
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            QPoint(viewport->width() / 2, viewport->height() + 4));
        // Escape is sent only when the release left the list open, so the typing that follows
        // always starts with the list closed.
        if (combo->view()->isVisible()) QTest::keyClick(combo->view(), Qt::Key_Escape);
    }

    // Turns each case's gesture into one of the drivers above. `entry` is a row for the mouse and
    // keyboard picks, and `typed` is the text for the typed gestures.
    void perform(const SelectorCase& each)
    {
        switch (each.gesture) {
        case SelectorGesture::kClickEntryInOpenList: pick_by_mouse(each.entry); break;
        case SelectorGesture::kEnterInOpenList: pick_by_keyboard(each.entry); break;
        case SelectorGesture::kTypeAndReturn: type_and_return(each.typed); break;
        case SelectorGesture::kArrowsInClosedBox:
            // These keys go to the closed box itself, not to a list view.
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) {
                QTest::keyClick(combo, key);
            }
            break;
        case SelectorGesture::kWheelOverClosedBox: roll_wheel_down(); break;
        case SelectorGesture::kOpenDownEscape:
            combo->showPopup();
            QTest::keyClick(combo->view(), Qt::Key_Down);
            QTest::keyClick(combo->view(), Qt::Key_Escape);
            break;
        case SelectorGesture::kCloseBesideThenTypeAndReturn:
            open_and_let_go_beside();
            type_and_return(each.typed);
            break;
        }
    }

    QWidget host;
    qt::PickComboBox* combo = nullptr;
};

TEST_F(PickComboBoxTest, OnlyAPickFromTheOpenListIsAClick)
{
    for (const SelectorCase& each : kSelectorCases) {
        SCOPED_TRACE(each.what);
        // Every case starts from the same state: the list closed, the first entry current and the
        // edit text "Menu".
        combo->hidePopup();
        combo->setCurrentIndex(0);
        combo->setEditText(QStringLiteral("Menu"));
        // A new spy for each case, so that picks from earlier cases are not counted.
        QSignalSpy picks(combo, &qt::PickComboBox::picked);
        perform(each);
        // Lets queued signals arrive before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(picks.count(), each.picks ? 1 : 0);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(each.text_after));
        EXPECT_FALSE(combo->view()->isVisible());
    }
}

// The rule is the plan's: a combo box the plan does not call pick-only keeps
// Qt's own behaviour.
TEST_F(PickComboBoxTest, WithoutPickOnlyTheClosedBoxStepsAndEveryActivationIsAClick)
{
    // Replaces the fixture's pick-only box. A single Down on the closed box must then step to the
    // next entry and count as one pick.
    make_combo(false);
    QSignalSpy picks(combo, &qt::PickComboBox::picked);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Como entrar a los fractales"));
    EXPECT_EQ(picks.count(), 1);
}

}  // namespace
}  // namespace rivaroz::testing
