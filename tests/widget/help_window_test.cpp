// The help window: opened from the strip, its topic selector over five stacked
// panels, closing and reopening, and what its labels draw.
#include <QAbstractItemView>
#include <QPointer>
#include <QTest>

#include "backends/qt/controls.h"
#include "backends/qt/surface.h"
#include "handler_spy.h"
#include "ink.h"

namespace rivaroz::testing {
namespace {

// Tests the help window end to end through the window registry, the Qt widgets it builds and a spy
// that counts handler runs by name, such as "Form5 Load" and "Form5 Combo1". SetUp starts the
// application and opens help from the strip's "mhelp" item, so every test begins with the window
// loaded, visible and active. Some helpers drive the topic selector the way a user would, by mouse
// or keyboard. run_selection_on instead sets the text and calls the Click handler directly, so the
// selection rule can be tried on text the list does not hold. Panel state is read two ways: which
// panels are visible, and which one a hit test finds on top.
const std::vector<std::string> kPanels{"Frame1", "Frame6", "Frame7", "Frame8", "Frame9"};
const QStringList kEntries{"Menu", "Como entrar a los fractales", "Dentro de los fractales",
                           "Como salir"};

class HelpWindowTest : public SpiedAppFixture {
public:
    void SetUp() override
    {
        registry->start();
        open_help();
    }

    void open_help()
    {
        // Clicking the strip's menu item is the same path the user takes, so the help window's
        // Load handler runs here.
        registry->on_click("Form1", {"mhelp"});
        settle();
        ASSERT_TRUE(registry->is_visible("Form5"));
        // Waiting for activation also proves help came to the front, which is what AyudaAgain
        // relies on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&help()));
    }

    qt::TopLevelWidget& help() const { return window("Form5"); }
    qt::PickComboBox& selector() const { return control_as<qt::PickComboBox>("Form5", {"Combo1"}); }
    QWidget& panel(const std::string& name) const { return control("Form5", {name}); }

    std::vector<std::string> visible_panels() const
    {
        std::vector<std::string> visible;
        for (const auto& name : kPanels) {
            if (panel(name).isVisibleTo(&help())) visible.push_back(name);
        }
        return visible;
    }

    // The panel that the user sees in the panels' common rectangle.
    std::string uppermost_panel() const
    {
        QWidget& client = help().client_area();
        // This is the panels' common rectangle; its centre lies inside every panel, so the hit
        // test there finds whichever panel is stacked highest.
        const QRect area(px(240), px(1440), px(5295), px(2175));
        // childAt returns the deepest widget, often a label inside a panel, so the loop below
        // climbs to the client area's direct child, which is the panel.
        QWidget* hit = client.childAt(area.center());
        while (hit && hit->parentWidget() != &client) hit = hit->parentWidget();
        // An empty name means no panel covers the centre.
        return hit ? hit->objectName().toStdString() : std::string();
    }

    void pick_by_mouse(int row)
    {
        // The list exists only while the popup is open, so it must be shown before the row's
        // rectangle is asked for.
        selector().showPopup();
        QAbstractItemView* list = selector().view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        settle();
    }

    void pick_by_keyboard(int row)
    {
        QTest::keyClick(&selector(), Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = selector().view();
        // Making row 0 current first means the number of Down presses equals the row, whatever was
        // picked before.
        list->setCurrentIndex(list->model()->index(0, 0));
        for (int step = 0; step < row; ++step) QTest::keyClick(list, Qt::Key_Down);
        // Return in the open list confirms the row as a real pick, which runs the Click handler.
        QTest::keyClick(list, Qt::Key_Return);
        settle();
    }

    // Runs the selector's Click handler on whatever text the box holds.
    void run_selection_on(const QString& text)
    {
        // setEditText changes only the box's text, so no pick is made and the handler has to be
        // called by hand below.
        selector().setEditText(text);
        registry->on_click("Form5", {"Combo1"});
        settle();
    }
};

TEST_F(HelpWindowTest, IsAFixedWindowWithTitleIconAndCloseBoxAtItsPlace)
{
    EXPECT_EQ(help().windowTitle(), "DODA");
    EXPECT_EQ(QRect(help().client_origin(), help().client_size()),
              QRect(px(1905), px(1215), px(5775), px(3900)));
    const Qt::WindowFlags flags = help().windowFlags();
    // A masked type equal to Qt::Window rules out dialog and tool windows, which would get no
    // task-bar button.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window)
        << "an ordinary window, with a task-bar button";
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(help().minimumSize(), help().maximumSize()) << "fixed single border: not resizable";
    EXPECT_FALSE(help().windowIcon().isNull());
}

TEST_F(HelpWindowTest, OpensWithFourEntriesMenuChosenAndTheBlankPanelOnTop)
{
    QStringList entries;
    for (int row = 0; row < selector().count(); ++row) entries << selector().itemText(row);
    EXPECT_EQ(entries, kEntries);
    EXPECT_EQ(selector().currentText(), "Menu");
    EXPECT_TRUE(selector().hasFocus());
    // All five panels are visible because Load changes no visibility; Frame1 wins the hit test
    // only because it is stacked on top.
    EXPECT_EQ(visible_panels(), kPanels) << "no visibility changes on load";
    EXPECT_EQ(uppermost_panel(), "Frame1");
    EXPECT_EQ(spy.count("Form5 Load"), 1);
    EXPECT_EQ(spy.count("Form5 Combo1"), 0) << "setting the text is not a pick";

    // Nothing but the blank panel's border shows: its inside is plain.
    const QImage shown = grab_image(help().client_area());
    // The rectangle is shrunk by 8 on the left, 16 at the top and 24 in height so that Frame1's
    // border and caption fall outside, and only its plain inside is sampled.
    const QRect inside = to_device(QRect(px(240) + 8, px(1440) + 16, px(5295) - 16, px(2175) - 24),
                                   help().devicePixelRatioF());
    // The top-left pixel of the inside serves as the background, so any pixel that differs there
    // counts as a topic's text showing through.
    EXPECT_EQ(ink_in(shown, inside, shown.pixel(inside.topLeft())), 0)
        << "a topic's text shows through";
}

TEST_F(HelpWindowTest, SelectionRuleShowsOnePanelOrLeavesThemAlone)
{
    struct Case {
        const char* text;
        const char* shown;  // nullptr: the panels stay as they were
    };
    const Case cases[] = {
        {"Menu", "Frame6"},
        {"Como entrar a los fractales", "Frame7"},
        {"Dentro de los fractales", "Frame8"},
        {"Como salir", "Frame9"},
        {"", "Frame1"},
        {"menu", nullptr},
        {"COMO SALIR", nullptr},
        {"Como salir ", nullptr},
        {"Ayuda", nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string("text \"") + each.text + "\"");
        // Each case first shows Frame8, so a text that leaves the panels alone can be told apart:
        // Frame8 alone stays visible.
        run_selection_on("Dentro de los fractales");
        run_selection_on(QString::fromUtf8(each.text));
        // Matching is exact and case-sensitive. "menu", "COMO SALIR", a trailing space and an
        // unknown topic all change nothing, while the empty text brings back the blank Frame1.
        const std::string expected = each.shown ? each.shown : "Frame8";
        EXPECT_EQ(visible_panels(), std::vector<std::string>{expected});
        EXPECT_EQ(uppermost_panel(), expected);
        // Every label of the shown panel is in sight, covered by nothing.
        QWidget& client = help().client_area();
        // A hidden panel stacked above could still cover a label, so every label's centre is
        // hit-tested and must find that label itself.
        for (auto* label : panel(expected).findChildren<qt::MnemonicLabel*>()) {
            const QPoint centre = label->mapTo(&client, label->rect().center());
            EXPECT_EQ(client.childAt(centre), label) << label->objectName().toStdString();
        }
    }
}

TEST_F(HelpWindowTest, PicksFromTheListRunTheRuleAndOtherInputDoesNot)
{
    // Row 3 is "Como salir", so Frame9; row 0 is "Menu", so Frame6.
    pick_by_mouse(3);
    EXPECT_EQ(visible_panels(), std::vector<std::string>{"Frame9"});
    pick_by_keyboard(0);
    EXPECT_EQ(visible_panels(), std::vector<std::string>{"Frame6"});
    pick_by_keyboard(0);
    EXPECT_EQ(visible_panels(), std::vector<std::string>{"Frame6"})
        << "the same pick again changes nothing";
    // Three picks mean three handler runs, even though the repeated pick left the panels
    // unchanged.
    EXPECT_EQ(spy.count("Form5 Combo1"), 3);

    // Typed text, Return on it and the arrows in the closed box are no picks.
    const std::size_t mark = spy.runs.size();
    // Ctrl+A selects the edit text, so the typed words replace it instead of being appended.
    QTest::keyClick(&selector(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&selector(), "Como salir");
    QTest::keyClick(&selector(), Qt::Key_Return);
    QTest::keyClick(&selector(), Qt::Key_Down);
    QTest::keyClick(&selector(), Qt::Key_Up);
    settle();
    EXPECT_EQ(spy.count("Form5 Combo1", mark), 0);
    EXPECT_EQ(selector().currentText(), "Como salir");
    // Had the rule run on the typed "Como salir", Frame9 would now be showing.
    EXPECT_EQ(visible_panels(), std::vector<std::string>{"Frame6"});

    // The shown panel's text is really drawn.
    const QImage shown = grab_image(help().client_area());
    const QRect inside = to_device(QRect(px(240) + 8, px(1440) + 16, px(5295) - 16, px(2175) - 24),
                                   help().devicePixelRatioF());
    // This uses the same inset rectangle as the load test, but now Frame6's text must leave ink
    // there.
    EXPECT_GT(ink_in(shown, inside, shown.pixel(inside.topLeft())), 0);
}

TEST_F(HelpWindowTest, AyudaAgainOnlyBringsTheOpenWindowToTheFront)
{
    // Row 1 shows Frame7. That state must outlive the second Ayuda.
    pick_by_mouse(1);
    QPointer<qt::TopLevelWidget> first = &help();
    // Activating the strip takes the focus away from help, so open_help's wait for activation
    // below proves help was raised.
    registry->show_window("Form1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window("Form1")));

    open_help();
    EXPECT_EQ(&help(), first.data());
    EXPECT_EQ(spy.count("Form5 Load"), 1);
    // Four entries, not eight, show that the list was not filled a second time.
    EXPECT_EQ(selector().count(), 4);
    EXPECT_EQ(visible_panels(), std::vector<std::string>{"Frame7"}) << "its state is kept";
}

TEST_F(HelpWindowTest, ClosingThroughTheFrameUnloadsAndReopeningStartsAfresh)
{
    pick_by_mouse(2);
    QPointer<qt::TopLevelWidget> first = &help();
    // close() takes the same path as the frame's close box.
    help().close();
    settle();
    EXPECT_FALSE(registry->is_loaded("Form5"));
    // A null QPointer means the widget was deleted, not just hidden.
    EXPECT_TRUE(first.isNull()) << "the window and its controls are gone";
    EXPECT_TRUE(registry->is_visible("Form1"));
    // The strip is still visible, so the application goes on.
    EXPECT_FALSE(registry->has_ended());

    open_help();
    EXPECT_EQ(spy.count("Form5 Load"), 2);
    EXPECT_EQ(selector().count(), 4);
    EXPECT_EQ(selector().currentText(), "Menu");
    EXPECT_EQ(visible_panels(), kPanels);
    EXPECT_EQ(uppermost_panel(), "Frame1");
}

TEST_F(HelpWindowTest, TextsFontsAndBackgroundsAreAsDescribed)
{
    struct Expected {
        // Each control is named, with an index for controls that share a name.
        app::ControlRef control;
        const char* text;
        const char* face;
        double points;
        bool transparent;
    };
    // The menu captions are repeated as Label3 entries 7 to 13, so that the Menu topic can show
    // them.
    const Expected expected[] = {
        {{"Frame9"}, "Como Salir", "MS Sans Serif", 8, false},
        {{"Label8", 1},
         "Para salir del programa ejecutado oprima la tecla ESC y para salir del programa DODA "
         "seleccione  en el "
         "menú la opcion &Salida",
         "MS Sans Serif",
         8,
         false},
        {{"Frame8"}, "Dentro de...", "MS Sans Serif", 8, false},
        {{"Label7", 1},
         "Para cambiar de  fractal rápidamente oprima cualquier tecla",
         "MS Sans Serif",
         8,
         false},
        {{"Frame7"}, "Como entrar", "MS Sans Serif", 8, false},
        {{"Label6", 1},
         "Se accesa al menú ( Vease ayuda de menú) y se toma cualquier indice dentro del comando.",
         "MS Sans Serif",
         8,
         false},
        {{"Frame6"}, "Menu", "MS Sans Serif", 8, false},
        {{"Label4", 1},
         "Cada uno de los comandos pueden ser accesados por medio ",
         "MS Sans Serif",
         8,
         false},
        {{"Label5", 1},
         "de la combinacion de teclas ATL + la letra subrayada ó directamente con el mouse",
         "MS Sans Serif",
         8,
         false},
        {{"Label3", 13}, "Fractal &E", "MS Sans Serif", 8, false},
        {{"Label3", 12}, "Fractal &C", "MS Sans Serif", 8, false},
        {{"Label3", 11}, "Fractal &G", "MS Sans Serif", 8, false},
        {{"Label3", 10}, "Fractal &P", "MS Sans Serif", 8, false},
        {{"Label3", 9}, "&Ayuda", "MS Sans Serif", 8, false},
        {{"Label3", 8}, "A&cerca de ....", "MS Sans Serif", 8, false},
        {{"Label3", 7}, "&Salida", "MS Sans Serif", 8, false},
        {{"Label1"}, "Ayuda Sobre :", "MS Sans Serif", 12, true},
        {{"Label2"}, "Ayuda", "Slicker", 15.75, true},
    };
    app::NativeWindow& native = registry->native("Form5");
    for (const Expected& each : expected) {
        SCOPED_TRACE(
            std::string(each.control.name).append(" ").append(std::to_string(each.control.index)));
        // The text is read through the native window interface, so mnemonics such as "&Salida"
        // keep their ampersand.
        EXPECT_EQ(native.control_text(each.control), each.text);
        const QWidget& widget = control("Form5", each.control);
        EXPECT_EQ(widget.font().family(), each.face);
        EXPECT_DOUBLE_EQ(widget.font().pointSizeF(), each.points);
        // A transparent label does not fill its own background, so autoFillBackground is its
        // inverse.
        EXPECT_EQ(widget.autoFillBackground(), !each.transparent);
    }
    EXPECT_EQ(native.control_text({"Frame1"}), "");
}

TEST_F(HelpWindowTest, LabelsWrapWithinTheirWidthAndAreClippedNeverGrown)
{
    // The Menu panel is shown first, so the loop starts from a known panel.
    run_selection_on("Menu");
    struct Lines {
        app::ControlRef label;
        const char* panel;
        int fewest;
        int most;
    };
    // The one-line texts were laid out to just fit; the longer ones take two
    // or three lines, as the face's widths fall at the resolution.
    const Lines expected[] = {
        {{"Label8", 1}, "Como salir", 2, 3},
        {{"Label7", 1}, "Dentro de los fractales", 1, 1},
        {{"Label6", 1}, "Como entrar a los fractales", 2, 2},
        {{"Label4", 1}, "Menu", 1, 1},
        {{"Label5", 1}, "Menu", 2, 2},
        {{"Label3", 8}, "Menu", 1, 1},
    };
    for (const Lines& each : expected) {
        SCOPED_TRACE(each.label.name);
        // The label's own panel is shown before the label is grabbed.
        run_selection_on(QString::fromUtf8(each.panel));
        auto& label = control_as<qt::MnemonicLabel>("Form5", each.label);
        const QImage drawn = grab_image(label);
        // The label is drawn on its palette's Window colour, so any other colour counts as ink.
        const QRgb background = label.palette().color(QPalette::Window).rgb();
        // Line k's lower-case letters stand in rows k * line spacing + [ascent
        // - x-height, ascent); no other line's ink reaches there.
        const QFontMetrics metrics(label.font());
        const auto letters_of_line = [&](int k) {
            const int top = k * metrics.lineSpacing() + metrics.ascent() - metrics.xHeight();
            return to_device(QRect(0, top, label.width(), metrics.xHeight()),
                             label.devicePixelRatioF());
        };
        int lines = 0;
        while (ink_in(drawn, letters_of_line(lines), background) > 0) ++lines;
        EXPECT_GE(lines, each.fewest);
        EXPECT_LE(lines, each.most);
    }

    // A text too long for its label is cut off at the bottom edge.
    auto& label = control_as<qt::MnemonicLabel>("Form5", {"Label7", 1});
    const QRect described = label.geometry();
    // About 440 characters could not fit in one 255-high line, which forces the overflow.
    registry->native("Form5").set_control_text({"Label7", 1},
                                               std::string(40, 'x') + " " + std::string(400, 'y'));
    settle();
    // The label's geometry is unchanged, so overflowing text is clipped rather than making the
    // label grow.
    EXPECT_EQ(label.geometry(), described);
    EXPECT_EQ(described, QRect(px(480), px(960), px(4335), px(255)));
}

TEST_F(HelpWindowTest, MnemonicsOfTheLabelsAreNoShortcuts)
{
    run_selection_on("Menu");
    // Any handler run after this mark would mean that a mnemonic acted as a shortcut.
    const std::size_t mark = spy.runs.size();
    // Alt+S and Alt+A would end the program or reopen help had any label, or
    // the strip's menu, taken them here.
    for (const Qt::Key key : {Qt::Key_S, Qt::Key_A, Qt::Key_C, Qt::Key_E}) {
        // The keys go to the selector, which holds the focus inside help.
        QTest::keyClick(&selector(), key, Qt::AltModifier);
        settle();
    }
    EXPECT_EQ(spy.runs.size(), mark) << "ran: " << (spy.runs.empty() ? "" : spy.runs.back());
    EXPECT_FALSE(registry->has_ended());
    EXPECT_TRUE(registry->is_visible("Form1"));
    EXPECT_TRUE(selector().hasFocus());
    // Alt+letter must not open the selector's list either.
    EXPECT_FALSE(selector().view()->isVisible());
}

}  // namespace
}  // namespace rivaroz::testing
