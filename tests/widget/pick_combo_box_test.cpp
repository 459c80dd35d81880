// The topic selector's combo box: only a pick from its open list counts as a
// Click, driven here with real key and mouse events.
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "backends/qt/controls.h"
#include "gtest/gtest.h"

namespace rivaroz::testing {
namespace {

const QStringList kEntries{"Menu", "Como entrar a los fractales", "Dentro de los fractales",
                           "Como salir"};

class PickComboBoxTest : public ::testing::Test {
public:
    void SetUp() override { make_combo(true); }

    void make_combo(bool pick_only)
    {
        delete combo;
        host.resize(400, 300);
        combo = new qt::PickComboBox(pick_only, &host);
        combo->setGeometry(20, 20, 240, 24);
        combo->addItems(kEntries);
        combo->setEditText(QStringLiteral("Menu"));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        combo->setFocus();
    }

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
        for (int step = 0; step < steps_down; ++step) QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }

    void type(const QString& text)
    {
        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(combo, text);
    }

    void roll_wheel_down()
    {
        const QPointF centre = QRectF(combo->rect()).center();
        QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    }

    QWidget host;
    qt::PickComboBox* combo = nullptr;
};

TEST_F(PickComboBoxTest, OnlyAPickFromTheOpenListIsAClick)
{
    struct Case {
        const char* what;
        std::function<void(PickComboBoxTest&)> input;
        int picks;
        const char* text_after;
    };
    const Case cases[] = {
        {"mouse on an entry", [](auto& t) { t.pick_by_mouse(2); }, 1, "Dentro de los fractales"},
        {"Enter in the open list", [](auto& t) { t.pick_by_keyboard(3); }, 1, "Como salir"},
        {"Enter on the entry already chosen", [](auto& t) { t.pick_by_keyboard(0); }, 1, "Menu"},
        {"typed entry and Return",
         [](auto& t) {
             t.type("Como salir");
             QTest::keyClick(t.combo, Qt::Key_Return);
         },
         0, "Como salir"},
        {"typed text differing in case and Return",
         [](auto& t) {
             t.type("como salir");
             QTest::keyClick(t.combo, Qt::Key_Return);
         },
         0, "como salir"},
        {"arrows in the closed box",
         [](auto& t) {
             for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) {
                 QTest::keyClick(t.combo, key);
             }
         },
         0, "Menu"},
        {"wheel over the closed box", [](auto& t) { t.roll_wheel_down(); }, 0, "Menu"},
        {"list opened and closed with Escape",
         [](auto& t) {
             t.combo->showPopup();
             QTest::keyClick(t.combo->view(), Qt::Key_Down);
             QTest::keyClick(t.combo->view(), Qt::Key_Escape);
         },
         0, "Menu"},
        {"release beside the entries, Escape, then typed entry and Return",
         [](auto& t) {
             t.combo->showPopup();
             QWidget* viewport = t.combo->view()->viewport();
             QTest::mouseRelease(viewport, Qt::LeftButton, {},
                                 QPoint(viewport->width() / 2, viewport->height() + 4));
             if (t.combo->view()->isVisible()) QTest::keyClick(t.combo->view(), Qt::Key_Escape);
             t.type("Dentro de los fractales");
             QTest::keyClick(t.combo, Qt::Key_Return);
         },
         0, "Dentro de los fractales"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        combo->hidePopup();
        combo->setCurrentIndex(0);
        combo->setEditText(QStringLiteral("Menu"));
        QSignalSpy picks(combo, &qt::PickComboBox::picked);
        each.input(*this);
        QCoreApplication::processEvents();
        EXPECT_EQ(picks.count(), each.picks);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(each.text_after));
        EXPECT_FALSE(combo->view()->isVisible());
    }
}

// The rule is the plan's: a combo box the plan does not call pick-only keeps
// Qt's own behaviour.
TEST_F(PickComboBoxTest, WithoutPickOnlyTheClosedBoxStepsAndEveryActivationIsAClick)
{
    make_combo(false);
    QSignalSpy picks(combo, &qt::PickComboBox::picked);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Como entrar a los fractales"));
    EXPECT_EQ(picks.count(), 1);
}

}  // namespace
}  // namespace rivaroz::testing
