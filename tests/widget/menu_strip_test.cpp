// The menu strip: its window, its menu tree and the launches its items make.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "app_fixture.h"
#include "backends/qt/surface.h"
#include "forms/fractal_menu.h"
#include "stub_drive.h"

namespace rivaroz::testing {
namespace {

// Tests the menu strip ("Form1"): its fixed window, its menu captions in order, and the programs
// that its fractal items start. SetUp starts the application and waits until the strip is active,
// so keyboard tests can send Alt+letter straight to it. Launches are watched through a StubDrive,
// which plants programs or folders under names such as "doda6.exe" and reports a record for each
// process that starts, with its argv0, argc and pid. Failures to start arrive as messages in
// backend.errors. Several tests go through the Alt-key handling of drop-downs, including the C
// shared by "Fractal &C" and the About item, and close_the_about_card returns the strip to an
// active state between rounds.
class MenuStripTest : public AppFixture {
protected:
    void SetUp() override
    {
        registry->start();
        strip = &window("Form1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(strip));
        settle();
    }

    QMenuBar& bar() const { return *strip->menuBar(); }

    QAction* action(const char* name) const
    {
        // Actions are found by object name, such as "mkortiva", not by caption.
        return strip->findChild<QAction*>(QString::fromLatin1(name));
    }

    // The About card has come: it is closed by its button and the strip is
    // active again.
    void close_the_about_card()
    {
        // The About card may show up a little later, so this polls for up to 2000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry->is_visible("Form2"); }, 2000));
        window("Form2").findChild<QPushButton*>()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !registry->is_loaded("Form2"); }, 2000));
        // The strip is made active again so that the next Alt key goes to its menu bar.
        QApplication::setActiveWindow(strip);
        settle();
    }

    qt::TopLevelWidget* strip = nullptr;
};

TEST_F(MenuStripTest, IsATitleAndMenuStripInTheTopLeftCorner)
{
    EXPECT_EQ(strip->windowTitle(), "DODA");
    // The zero-height client area starts just below the menu bar.
    EXPECT_EQ(strip->client_origin(), QPoint(px(15), px(630)));
    EXPECT_EQ(strip->client_size(), QSize(px(9510), 0));
    // The geometry's bottom edge meets the client origin, which confirms the client area is zero
    // rows high.
    EXPECT_EQ(strip->geometry().bottom() + 1, px(630));

    const Qt::WindowFlags flags = strip->windowFlags();
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(strip->minimumSize(), strip->maximumSize()) << "the strip must not be resizable";
    EXPECT_FALSE(strip->windowIcon().isNull());
}

TEST_F(MenuStripTest, MenuTreeHasItsCaptionsInOrder)
{
    struct Heading {
        const char* caption;
        std::vector<QString> children;
    };
    const std::vector<Heading> expected{
        {"Fractal &E", {"Fractal &Ulbo", "Fractal &Ovrel"}},
        {"Fractal &C", {"Fractal &Dorvane", "Fractal D&ilka"}},
        {"Fractal &G",
         {"Fractal &Belquin", "Fractal &Kortiva", "Fractal &Nubrel", "Fractal &Juvano"}},
        {"Fractal &P", {"Fractal &Wezla", "Fractal &Fenrit", "Fractal &Hoxtel"}},
        {"&Ayuda", {}},
        {"A&cerda de ....", {}},
        {"&Salida", {}},
    };
    const QList<QAction*> top = bar().actions();
    // The sizes are checked first, so that indexing into top below stays in range.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(top[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(expected[i].caption));
        std::vector<QString> children;
        // Items with no drop-down, such as "&Salida", are compared against an empty child list.
        if (QMenu* drop_down = top[static_cast<qsizetype>(i)]->menu()) {
            for (QAction* child : drop_down->actions()) children.push_back(child->text());
        }
        EXPECT_EQ(children, expected[i].children);
    }
}

// Written out here, not read from the launch table, so that a wrong path
// there cannot pass.
struct ItemPath {
    const char* item;
    const char* path;
};
constexpr ItemPath kItemPaths[] = {
    {"mulbo", "c:\\doda\\doda0.exe"},     {"movrel", "c:\\doda\\doda2.exe"},
    {"mdorvane", "c:\\doda\\doda3.exe"},  {"mdilka", "c:\\doda\\doda4.exe"},
    {"mbelquin", "c:\\doda\\doda51.exe"}, {"mkortiva", "c:\\doda\\doda6.exe"},
    {"mnubrel", "c:\\doda\\doda61.exe"},  {"mjuvano", "c:\\doda\\doda63.exe"},
    {"mwezla", "c:\\doda\\doda62.exe"},   {"mfenrit", "c:\\doda\\doda64.exe"},
    {"mhoxtel", "c:\\doda\\doda65.exe"},
};

std::string file_part(const char* path)
{
    const std::string_view whole(path);
    // rfind gives npos when there is no backslash, and npos + 1 wraps to 0, so the whole string is
    // kept. "c:\\doda\\doda6.exe" gives "doda6.exe".
    return std::string(whole.substr(whole.rfind('\\') + 1));
}

TEST_F(MenuStripTest, EachFractalItemStartsItsOwnProgram)
{
    StubDrive drive;
    // Every program is planted first, so any item can start.
    for (const auto& [item, path] : kItemPaths) drive.plant(file_part(path));
    std::multiset<std::string> expected;
    for (const auto& [name, path] : kItemPaths) {
        SCOPED_TRACE(name);
        QAction* item = action(name);
        ASSERT_NE(item, nullptr);
        item->trigger();
        // The expected set grows by one per item, and the wait asks for all records so far, so a
        // launch of the wrong program or a missing one shows up as a mismatch.
        expected.insert((drive.doda_folder() / file_part(path)).string());
        std::multiset<std::string> started;
        for (const auto& record : drive.wait_for_records(expected.size()))
            started.insert(record.at("argv0"));
        EXPECT_EQ(started, expected);
    }
    EXPECT_TRUE(backend.errors.empty());
}

TEST_F(MenuStripTest, EachFractalItemNamesItsExactPathWhenItCannotStart)
{
    StubDrive drive;
    // A folder planted under each program's name makes every start fail, so each item must report
    // its own path.
    for (const auto& [item, path] : kItemPaths) drive.plant_folder(file_part(path));
    for (const auto& [name, path] : kItemPaths) {
        SCOPED_TRACE(name);
        QAction* item = action(name);
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_FALSE(backend.errors.empty());
        EXPECT_EQ(backend.errors.back(),
                  std::string("No se pudo iniciar ") + path + ": es una carpeta, no un programa.");
    }
    // Exactly one message per item means that no item reported twice.
    EXPECT_EQ(backend.errors.size(), std::size(kItemPaths));
}

TEST_F(MenuStripTest, AltLetterThenItemLetterReachesALaunch)
{
    StubDrive drive;
    drive.plant("doda6.exe");
    // Alt+G opens "Fractal &G"; K then chooses "Fractal &Kortiva", which starts doda6.exe.
    QTest::keyClick(strip, Qt::Key_G, Qt::AltModifier);
    auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(drop_down, nullptr);
    EXPECT_EQ(drop_down->menuAction()->text(), "Fractal &G");
    QTest::keyClick(drop_down, Qt::Key_K);
    const auto records = drive.wait_for_records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("argv0"), (drive.doda_folder() / "doda6.exe").string());
    // argc of 1 means the program was started with no arguments.
    EXPECT_EQ(records[0].at("argc"), "1");
}

TEST_F(MenuStripTest, AltLettersOpenTheFourDropDowns)
{
    const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_E, "Fractal &E"},
                                                     {Qt::Key_C, "Fractal &C"},
                                                     {Qt::Key_G, "Fractal &G"},
                                                     {Qt::Key_P, "Fractal &P"}};
    for (const auto& [key, caption] : cases) {
        SCOPED_TRACE(caption);
        QTest::keyClick(strip, key, Qt::AltModifier);
        settle();
        auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(drop_down, nullptr);
        EXPECT_EQ(drop_down->menuAction()->text(), caption);
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        settle();
    }
}

// "Fractal &C" and "A&cerda de ...." share C. Each Alt+C from a closed menu
// opens "Fractal &C" (Qt alone takes turns across presses); within an open
// menu bar a second Alt+C goes on to the About card.
TEST_F(MenuStripTest, AltCFromAClosedMenuAlwaysOpensFractalC)
{
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
        settle();
        auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(drop_down, nullptr);
        EXPECT_EQ(drop_down->menuAction()->text(), "Fractal &C");
        EXPECT_FALSE(registry->is_visible("Form2"));
        // Escape closes the drop-down but leaves the menu bar, so each round checks that Alt+C
        // still opens "Fractal &C".
        QTest::keyClick(drop_down, Qt::Key_Escape);
        settle();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // Alt alone closes the drop-down; the next Alt+C starts afresh.
    QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // A lone Alt in the drop-down closes it, and the menu bar with it.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Alt);
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
    settle();
    auto* again = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->menuAction()->text(), "Fractal &C");
    QTest::keyClick(again, Qt::Key_Escape);
    settle();

    StubDrive drive;
    drive.plant("doda4.exe");
    QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
    auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(drop_down, nullptr);
    QTest::keyClick(drop_down, Qt::Key_I);
    const auto records = drive.wait_for_records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("argv0"), (drive.doda_folder() / "doda4.exe").string());
}

TEST_F(MenuStripTest, AltCTwiceInAnOpenMenuBarGoesOnToTheAboutCard)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
        settle();
        auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(drop_down, nullptr);
        EXPECT_EQ(drop_down->menuAction()->text(), "Fractal &C");
        // A second Alt+C inside the open menu bar moves on to "A&cerda de ....", which opens the
        // About card and closes the drop-down.
        QTest::keyClick(drop_down, Qt::Key_C, Qt::AltModifier);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        close_the_about_card();
    }
}

// Alt pressed in an open drop-down keeps it open, holding the keyboard, until
// a letter comes or Alt is let go alone: a drop-down that closed on the press
// would lose a letter typed at once with it to a window on its way out.
TEST_F(MenuStripTest, AltHeldInAnOpenDropDownKeepsItOpenForTheLetter)
{
    QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
    settle();
    auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(drop_down, nullptr);
    // Only the press is sent; Alt stays held, and the drop-down must stay open.
    QTest::keyPress(drop_down, Qt::Key_Alt, Qt::AltModifier);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), drop_down);
    // With Alt still held, C moves on to the About card.
    QTest::keyPress(drop_down, Qt::Key_C, Qt::AltModifier);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    close_the_about_card();

    // Let go alone, it closes the drop-down; a letter no heading has does too.
    for (const Qt::Key letter : {Qt::Key_Alt, Qt::Key_Z}) {
        SCOPED_TRACE(letter);
        QTest::keyClick(strip, Qt::Key_C, Qt::AltModifier);
        settle();
        drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(drop_down, nullptr);
        QTest::keyPress(drop_down, Qt::Key_Alt, Qt::AltModifier);
        // For the Z case, a letter with no heading comes while Alt is held, before Alt is let go.
        if (letter != Qt::Key_Alt) QTest::keyClick(drop_down, letter, Qt::AltModifier);
        QTest::keyRelease(drop_down, Qt::Key_Alt);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(registry->is_visible("Form2"));
    }
}

TEST_F(MenuStripTest, ChoosingAnItemTwiceStartsTwoCopies)
{
    StubDrive drive;
    drive.plant("doda6.exe");
    action("mkortiva")->trigger();
    action("mkortiva")->trigger();
    // Two records with different pids show that a second trigger starts a second process, even
    // while the first may still run.
    const auto records = drive.wait_for_records(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].at("pid"), records[1].at("pid"));
}

TEST_F(MenuStripTest, AProgramThatCannotStartIsReportedAndTheMenuGoesOn)
{
    StubDrive drive;
    drive.plant_folder("doda6.exe");
    // doda0.exe is real, so the second trigger below can show that the menu still launches after a
    // failure.
    drive.plant("doda0.exe");
    action("mkortiva")->trigger();
    ASSERT_EQ(backend.errors.size(), 1u);
    EXPECT_EQ(backend.errors[0],
              "No se pudo iniciar c:\\doda\\doda6.exe: es una carpeta, no un programa.");
    EXPECT_TRUE(registry->is_visible("Form1"));

    action("mulbo")->trigger();
    EXPECT_EQ(drive.wait_for_records(1).size(), 1u);
    EXPECT_EQ(backend.errors.size(), 1u);
}

TEST_F(MenuStripTest, SalidaRunsTheExitSequence)
{
    // The checks follow at once, with no settle(), so the exit sequence has finished by the time
    // the key event returns.
    QTest::keyClick(strip, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(registry->has_ended());
    EXPECT_EQ(backend.quit_codes, std::vector<int>{0});
    EXPECT_FALSE(registry->is_loaded("Form1"));
    // The exit sequence also unloads Form4.
    EXPECT_FALSE(registry->is_loaded("Form4"));
}

}  // namespace
}  // namespace rivaroz::testing
