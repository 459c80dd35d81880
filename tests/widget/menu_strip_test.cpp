// The menu strip: its window, its menu tree and the launches its items make.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app_fixture.h"
#include "backends/qt/surface.h"
#include "forms/form1.h"
#include "stub_drive.h"

namespace rivaroz::testing {
namespace {

class MenuStripTest : public AppFixture {
protected:
    void SetUp() override {
        registry->start();
        strip = &window("Form1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(strip));
        settle();
    }

    QMenuBar& bar() const { return *strip->menuBar(); }

    QAction* action(const char* name) const { return strip->findChild<QAction*>(QString::fromLatin1(name)); }

    qt::FormWindow* strip = nullptr;
};

TEST_F(MenuStripTest, IsATitleAndMenuStripInTheTopLeftCorner) {
    EXPECT_EQ(strip->windowTitle(), "DODA");
    // The zero-height client area starts just below the menu bar.
    EXPECT_EQ(strip->client_origin(), QPoint(px(15), px(630)));
    EXPECT_EQ(strip->client_size(), QSize(px(9510), 0));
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

TEST_F(MenuStripTest, MenuTreeHasItsCaptionsInOrder) {
    struct Heading {
        const char* caption;
        std::vector<QString> children;
    };
    const std::vector<Heading> expected{
        {"Fractal &E", {"Fractal &Ulbo", "Fractal &Ovrel"}},
        {"Fractal &C", {"Fractal &Dorvane", "Fractal D&ilka"}},
        {"Fractal &G", {"Fractal &Belquin", "Fractal &Kortiva", "Fractal &Nubrel", "Fractal &Juvano"}},
        {"Fractal &P", {"Fractal &Wezla", "Fractal &Fenrit", "Fractal &Hoxtel"}},
        {"&Ayuda", {}},
        {"A&cerda de ....", {}},
        {"&Salida", {}},
    };
    const QList<QAction*> top = bar().actions();
    ASSERT_EQ(top.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(top[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(expected[i].caption));
        std::vector<QString> children;
        if (QMenu* drop_down = top[static_cast<qsizetype>(i)]->menu()) {
            for (QAction* child : drop_down->actions()) children.push_back(child->text());
        }
        EXPECT_EQ(children, expected[i].children);
    }
}

TEST_F(MenuStripTest, EachFractalItemStartsItsOwnProgram) {
    StubDrive drive;
    for (const auto& entry : forms::kLaunchTable) {
        const std::string file = std::string(entry.path.substr(entry.path.rfind('\\') + 1));
        drive.plant(file);
    }
    for (std::size_t i = 0; i < forms::kLaunchTable.size(); ++i) {
        const auto& entry = forms::kLaunchTable[i];
        SCOPED_TRACE(std::string(entry.item));
        QAction* item = action(std::string(entry.item).c_str());
        ASSERT_NE(item, nullptr);
        item->trigger();
        const auto records = drive.wait_for_records(i + 1);
        ASSERT_EQ(records.size(), i + 1);
        const std::string file = std::string(entry.path.substr(entry.path.rfind('\\') + 1));
        bool started = false;
        for (const auto& record : records) {
            started |= record.at("argv0") == (drive.doda_folder() / file).string();
        }
        EXPECT_TRUE(started) << "no start of " << file;
    }
    EXPECT_TRUE(backend.errors.empty());
}

TEST_F(MenuStripTest, AltLetterThenItemLetterReachesALaunch) {
    StubDrive drive;
    drive.plant("doda6.exe");
    QTest::keyClick(strip, Qt::Key_G, Qt::AltModifier);
    auto* drop_down = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(drop_down, nullptr);
    EXPECT_EQ(drop_down->menuAction()->text(), "Fractal &G");
    QTest::keyClick(drop_down, Qt::Key_K);
    const auto records = drive.wait_for_records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("argv0"), (drive.doda_folder() / "doda6.exe").string());
    EXPECT_EQ(records[0].at("argc"), "1");
}

TEST_F(MenuStripTest, AltLettersOpenTheFourDropDowns) {
    const std::pair<Qt::Key, const char*> cases[] = {
        {Qt::Key_E, "Fractal &E"}, {Qt::Key_C, "Fractal &C"}, {Qt::Key_G, "Fractal &G"}, {Qt::Key_P, "Fractal &P"}};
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

TEST_F(MenuStripTest, ChoosingAnItemTwiceStartsTwoCopies) {
    StubDrive drive;
    drive.plant("doda6.exe");
    action("mkortiva")->trigger();
    action("mkortiva")->trigger();
    const auto records = drive.wait_for_records(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].at("pid"), records[1].at("pid"));
}

TEST_F(MenuStripTest, AProgramThatCannotStartIsReportedAndTheMenuGoesOn) {
    StubDrive drive;
    drive.plant_folder("doda6.exe");
    drive.plant("doda0.exe");
    action("mkortiva")->trigger();
    ASSERT_EQ(backend.errors.size(), 1u);
    EXPECT_EQ(backend.errors[0], "No se pudo iniciar c:\\doda\\doda6.exe: es una carpeta, no un programa.");
    EXPECT_TRUE(registry->is_visible("Form1"));

    action("mulbo")->trigger();
    EXPECT_EQ(drive.wait_for_records(1).size(), 1u);
    EXPECT_EQ(backend.errors.size(), 1u);
}

TEST_F(MenuStripTest, SalidaRunsTheExitSequence) {
    QTest::keyClick(strip, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(registry->has_ended());
    EXPECT_EQ(backend.quit_codes, std::vector<int>{0});
    EXPECT_FALSE(registry->is_loaded("Form1"));
    EXPECT_FALSE(registry->is_loaded("Form4"));
}

}  // namespace
}  // namespace rivaroz::testing
