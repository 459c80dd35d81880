// The registry's rules, on windows made up for each test: where
// end_application cuts a handler short, a Load handler that unloads its own
// window, and the end of the application with its last visible window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/window_registry.h"
#include "fake_backend.h"

namespace rivaroz::testing {
namespace {

// Bare windows with no controls or menu, so only their Load, window Click and close events can be
// handled.
constexpr ui::WindowDescription kWindowA{.name = "A", .caption = "A"};
constexpr ui::WindowDescription kWindowB{.name = "B", .caption = "B"};

using Attach = std::function<void(app::HandlerTable&)>;

class WindowRegistryTest : public ::testing::Test {
protected:
    // A is the start-up window.
    app::FormTable windows(Attach a, Attach b) const
    {
        // The forms paired with their handler setup, then the start-up window's name; tests pass
        // nullptr for a window that needs no handlers.
        return {{{kWindowA, std::move(a)}, {kWindowB, std::move(b)}}, "A"};
    }
    // A handler step that only leaves its mark in the log.
    app::Action note(std::string step)
    {
        // step is captured by value, since the handler runs long after note returns.
        return [this, step](app::FormContext&) { backend.log.push_back(step); };
    }
    // Copies the log from the first entry equal to first through to the end, or nothing if it
    // never appears; with {"realise A", "show A", "A Click begins", "realise B"} and "A Click
    // begins" it keeps the last two, dropping the start-up steps.
    std::vector<std::string> log_from(const std::string& first) const
    {
        std::vector<std::string> tail;
        bool found = false;
        for (const auto& entry : backend.log) {
            found = found || entry == first;
            if (found) tail.push_back(entry);
        }
        return tail;
    }

    FakeBackend backend;
};

// The expected log never holds "A Click goes on", so the statement after end_application is not
// reached, and the events the test sends afterwards change nothing.
TEST_F(WindowRegistryTest, EndApplicationSkipsTheRestOfTheHandlerAndEveryLaterEvent)
{
    app::WindowRegistry registry(
        backend, windows(
                     [this](app::HandlerTable& handlers) {
                         handlers.on_window_click([this](app::FormContext& context) {
                             backend.log.emplace_back("A Click begins");
                             context.registry().show_window("B");
                             context.registry().end_application();
                             backend.log.emplace_back("A Click goes on");
                         });
                     },
                     [this](app::HandlerTable& handlers) {
                         handlers.on_load(note("B Load"));
                         handlers.on_window_click(note("B Click"));
                     }));
    registry.start();
    registry.on_click("A", {});

    std::vector<std::string> steps = log_from("A Click begins");
    ASSERT_GE(steps.size(), 4u);
    // B's Load runs after B is realised and before it is shown.
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 4),
              (std::vector<std::string>{"A Click begins", "realise B", "B Load", "show B"}));
    // Then every window goes, in no particular order, and the loop is told once.
    std::sort(steps.begin() + 4, steps.end());
    EXPECT_EQ(std::vector<std::string>(steps.begin() + 4, steps.end()),
              (std::vector<std::string>{"destroy A", "destroy B", "quit 0"}));
    EXPECT_TRUE(registry.has_ended());
    EXPECT_EQ(backend.live_windows, 0);

    // Any event or call after the end must leave the log untouched, so only its length is
    // compared.
    const std::size_t before = backend.log.size();
    registry.on_click("B", {});
    registry.on_close_requested("A");
    registry.show_window("B");
    EXPECT_EQ(backend.log.size(), before) << "nothing runs once the application has ended";
}

// The expected log has no "event loop" entry: ending during the start-up window's Load returns
// from run_application before the loop is entered, with exit code 0.
TEST_F(WindowRegistryTest, EndApplicationInTheStartUpWindowsLoadEndsBeforeAnyEventLoop)
{
    const int exit_code =
        app::run_application(backend, windows(
                                          [](app::HandlerTable& handlers) {
                                              handlers.on_load([](app::FormContext& context) {
                                                  context.registry().end_application();
                                              });
                                          },
                                          nullptr));
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(backend.log, (std::vector<std::string>{"realise A", "destroy A", "quit 0"}));
}

// Unloading B from its own Load destroys it at once, yet the rest of that Load still runs, unlike
// after end_application, and no "show B" follows.
TEST_F(WindowRegistryTest, ALoadHandlerThatUnloadsItsOwnWindowLeavesItUnloadedAndUnshown)
{
    app::WindowRegistry registry(
        backend, windows(
                     [this](app::HandlerTable& handlers) {
                         handlers.on_window_click([this](app::FormContext& context) {
                             context.registry().show_window("B");
                             backend.log.push_back(
                                 context.registry().is_loaded("B") ? "B loaded" : "B not loaded");
                         });
                     },
                     [this](app::HandlerTable& handlers) {
                         handlers.on_load([this](app::FormContext& context) {
                             context.registry().unload_window("B");
                             backend.log.emplace_back("B Load goes on");
                         });
                     }));
    registry.start();
    registry.on_click("A", {});

    EXPECT_EQ(log_from("realise B"), (std::vector<std::string>{"realise B", "destroy B",
                                                               "B Load goes on", "B not loaded"}));
    EXPECT_FALSE(registry.has_ended()) << "A is still on screen";

    // Next time B is loaded afresh, and unloads itself again.
    registry.on_click("A", {});
    // Two realisations show that B was built afresh; live_windows of 1 means only A survives the
    // second self-unload.
    EXPECT_EQ(std::count(backend.log.begin(), backend.log.end(), "realise B"), 2);
    EXPECT_EQ(backend.live_windows, 1);
}

// No window is left visible after A unloads itself in its Load, so the application ends there with
// exit code 0 and no event loop.
TEST_F(WindowRegistryTest, AStartUpWindowThatUnloadsItselfEndsTheApplication)
{
    const int exit_code =
        app::run_application(backend, windows(
                                          [](app::HandlerTable& handlers) {
                                              handlers.on_load([](app::FormContext& context) {
                                                  context.registry().unload_window("A");
                                              });
                                          },
                                          nullptr));
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(backend.log, (std::vector<std::string>{"realise A", "destroy A", "quit 0"}));
}

// What A's click handler does to the windows, with A and B both loaded.
struct LastWindowCase {
    const char* name;
    bool b_visible;                          // B is on screen before the click
    std::vector<std::string> a_click_hides;  // then the handler hides these
    std::vector<std::string> a_click_shows;  // and shows these
    // Whether the click should end the application.
    bool ends;
};

// HidingTheLastThenShowingItAgain hides the only visible window and shows it again in the same
// handler, and the application goes on; so the last-visible check looks at the state after the
// handler, not at each hide.
const LastWindowCase kLastWindowCases[] = {
    {"HidingOneOfTwo", true, {"A"}, {}, false},
    {"HidingTheLastVisible", false, {"A"}, {}, true},
    {"HidingBoth", true, {"A", "B"}, {}, true},
    {"HidingTheLastThenShowingAnother", false, {"A"}, {"B"}, false},
    {"HidingTheLastThenShowingItAgain", false, {"A"}, {"A"}, false},
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LastWindowCase& test, std::ostream* out)
{
    *out << test.name;
}

class LastVisibleWindow : public WindowRegistryTest,
                          public ::testing::WithParamInterface<LastWindowCase> {};

TEST_P(LastVisibleWindow, TheApplicationEndsOnlyWhenAHandlerLeavesNoWindowVisible)
{
    const LastWindowCase& test = GetParam();
    app::WindowRegistry registry(
        backend, windows(
                     [&test](app::HandlerTable& handlers) {
                         handlers.on_window_click([&test](app::FormContext& context) {
                             for (const auto& name : test.a_click_hides)
                                 context.registry().hide_window(name);
                             for (const auto& name : test.a_click_shows)
                                 context.registry().show_window(name);
                         });
                     },
                     nullptr));
    registry.start();
    // start shows A; showing B and then maybe hiding it leaves both loaded, with B on screen only
    // when b_visible is set.
    registry.show_window("B");
    if (!test.b_visible) registry.hide_window("B");
    registry.on_click("A", {});

    EXPECT_EQ(registry.has_ended(), test.ends);
    EXPECT_EQ(std::count(backend.log.begin(), backend.log.end(), "quit 0"), test.ends ? 1 : 0);
    // A hidden B is still loaded, so when the application ends both windows are destroyed and the
    // count drops to 0.
    EXPECT_EQ(backend.live_windows, test.ends ? 0 : 2)
        << "a hidden window goes with the application";
}

// Names each instantiated test after its case, such as HidingBoth.
INSTANTIATE_TEST_SUITE_P(Cases, LastVisibleWindow, ::testing::ValuesIn(kLastWindowCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Closing through the frame unloads the window rather than hiding it, as "destroy B" shows; with A
// still on screen that is not the end, but closing A afterwards is.
TEST_F(WindowRegistryTest, ClosingTheLastVisibleWindowThroughItsFrameEndsTheApplication)
{
    app::WindowRegistry registry(backend, windows(nullptr, nullptr));
    registry.start();
    registry.show_window("B");
    registry.on_close_requested("B");
    EXPECT_FALSE(registry.has_ended());
    registry.on_close_requested("A");
    EXPECT_TRUE(registry.has_ended());
    EXPECT_EQ(log_from("destroy B"),
              (std::vector<std::string>{"destroy B", "destroy A", "quit 0"}));
}

}  // namespace
}  // namespace rivaroz::testing
