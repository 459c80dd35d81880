// Start-up, the splash, closing the strip through its frame, and when the
// application ends.
#include <QTest>
#include <stdexcept>

#include "app_fixture.h"
#include "backends/qt/surface.h"

namespace rivaroz::testing {
namespace {

// Tests the application's lifetime as the registry manages it: which windows show at start, what a
// click on the splash ("Form3") does, when closing the strip ("Form1") ends the application, and
// how hiding and showing a window keep the same widget. The fixture starts each test with nothing
// shown; each test calls registry->start() itself. visible_windows asks the registry about each of
// the five window names in a fixed order, so its result can be compared with a plain list. A
// separate test builds its own registry over a RecordingBackend to check that a handler naming an
// unknown control is rejected when the window is realised.
class LifecycleTest : public AppFixture {
protected:
    void click_splash()
    {
        // Any point inside the splash's client area will do; (100, 100) is simply inside it.
        QTest::mouseClick(&window("Form3").client_area(), Qt::LeftButton, {}, QPoint(100, 100));
        settle();
    }

    std::vector<std::string> visible_windows() const
    {
        std::vector<std::string> visible;
        for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5"}) {
            if (registry->is_visible(name)) visible.emplace_back(name);
        }
        return visible;
    }
};

TEST_F(LifecycleTest, StartUpShowsTheStripActiveAndTheSplash)
{
    registry->start();
    EXPECT_EQ(visible_windows(), (std::vector<std::string>{"Form1", "Form3"}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window("Form1")));
    EXPECT_FALSE(registry->has_ended());
}

TEST_F(LifecycleTest, ClickOnTheSplashHidesItAndActivatesTheStrip)
{
    registry->start();
    qt::TopLevelWidget* strip = &window("Form1");
    click_splash();
    // Had the strip's Load run again, it would have shown the splash again.
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form1"});
    EXPECT_TRUE(registry->is_loaded("Form3")) << "the splash stays loaded, hidden";
    EXPECT_EQ(&window("Form1"), strip) << "the strip was not loaded anew";
    EXPECT_TRUE(QTest::qWaitForWindowActive(strip));
}

TEST_F(LifecycleTest, SplashClickAfterTheStripWasClosedBringsBothBack)
{
    registry->start();
    // The strip is closed while the splash is still shown, so one visible window remains.
    window("Form1").close();
    settle();
    EXPECT_FALSE(registry->is_loaded("Form1"));
    EXPECT_EQ(visible_windows(), std::vector<std::string>{"Form3"});
    EXPECT_FALSE(registry->has_ended()) << "the splash is still on screen";

    click_splash();
    // The splash click loads the strip anew, and the splash is shown again with it.
    EXPECT_EQ(visible_windows(), (std::vector<std::string>{"Form1", "Form3"}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window("Form1")));
}

TEST_F(LifecycleTest, ClosingTheLastVisibleWindowEndsTheApplication)
{
    registry->start();
    click_splash();
    window("Form1").close();
    settle();
    EXPECT_TRUE(registry->has_ended());
    // The backend records one quit, with code 0.
    EXPECT_EQ(backend.quit_codes, std::vector<int>{0});
    EXPECT_FALSE(registry->is_loaded("Form3")) << "the hidden splash goes with the application";
}

TEST_F(LifecycleTest, HiddenWindowKeepsItsWindowAndShowDoesNotReload)
{
    registry->start();
    qt::TopLevelWidget* splash = &window("Form3");
    registry->hide_window("Form3");
    EXPECT_FALSE(registry->is_visible("Form3"));
    registry->show_window("Form3");
    // The same widget pointer shows that show_window reused the window and did not load it again.
    EXPECT_EQ(&window("Form3"), splash);
    EXPECT_TRUE(registry->is_visible("Form3"));
}

// A window whose handler names a control the window does not have.
constexpr ui::MenuItem kMisspeltMenu[] = {{"mhelp", "&Ayuda"}};
constexpr ui::WindowDescription kMisspeltWindow{
    .name = "Form1", .caption = "DODA", .menu = kMisspeltMenu};

void attach_misspelt_handlers(app::HandlerTable& handlers)
{
    handlers.on_click({"mhlep"}, [](app::FormContext&) {});
}

TEST(HandlerCheck, AHandlerForAnUnknownSourceFailsWhenTheWindowIsRealised)
{
    RecordingBackend backend;
    // The registry holds this one window and starts with "Form1".
    app::WindowRegistry registry(backend, {{{kMisspeltWindow, attach_misspelt_handlers}}, "Form1"});
    try {
        registry.show_window("Form1");
        FAIL() << "the misspelt handler went unnoticed";
    } catch (const std::logic_error& error) {
        // The message names both the window and the unknown source.
        EXPECT_STREQ(error.what(), "Form1 has a handler for unknown source mhlep");
    }
    // A failed realisation leaves the window unloaded.
    EXPECT_FALSE(registry.is_loaded("Form1"));
}

}  // namespace
}  // namespace rivaroz::testing
