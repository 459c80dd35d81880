/*
 * Checks how the launcher starts and what a click on its splash does. check_start_up waits for the
 * menu strip (the main window) and the "Form3" splash to be visible together. It then expects
 * those two to be the process's only visible windows, the menu strip to be active, and each
 * window's placement and style to match its expected description. check_splash_click needs both
 * windows up: it clicks the splash's centre and expects the splash to be hidden but not destroyed,
 * with the same menu strip still shown and active.
 */
#include <chrono>

#include "desktop.h"
#include "scenario.h"
#include "user_input.h"

namespace rivaroz::wine_test {

using namespace std::chrono_literals;

void check_start_up(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("start-up");
    // Stopping here keeps the 20 s wait from running against a process that never started.
    if (!checks.expect(launcher.started(), "the launcher starts")) return;
    // Both windows must be visible in the same pass; one shown before the other does not end the
    // wait.
    const bool both = wait_until(
        [&] {
            HWND main = launcher.main_window();
            HWND splash = launcher.window(L"Form3");
            return main && splash && IsWindowVisible(main) && IsWindowVisible(splash);
        },
        20s);
    if (!checks.expect(both, "the menu strip and the splash are shown")) return;
    // The handles from the wait lived only inside the lambda, so they are looked up again.
    HWND main = launcher.main_window();
    HWND splash = launcher.window(L"Form3");
    // Any further visible window of the process, such as a second splash, makes this count go
    // above 2.
    checks.expect_equal(static_cast<long long>(visible_windows_of(launcher.pid()).size()), 2,
                        "exactly two windows are visible");
    checks.expect(wait_until([&] { return is_foreground(main); }, 3s),
                  "the menu strip is the active window");
    check_window(scenario, main, kMainWindow);
    check_window(scenario, splash, kSplash);
}

void check_splash_click(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("a click on the splash");
    HWND main = launcher.main_window();
    HWND splash = launcher.window(L"Form3");
    if (!checks.expect(main && splash, "menu strip and splash exist")) return;
    const RECT area = client_on_screen(splash);
    // The middle of the splash's client area in screen coordinates: a client area from 100 to 500
    // across is clicked at x 300.
    click_at({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    checks.expect(wait_until([&] { return !IsWindowVisible(splash); }, 3s), "the splash is hidden");
    // A handle that is still valid means the splash was hidden rather than destroyed.
    checks.expect(IsWindow(splash) != FALSE, "the splash stays loaded");
    // The handle must be the one found before the click, so a menu strip that was created again
    // fails this check.
    checks.expect(launcher.main_window() == main && IsWindowVisible(main) != FALSE,
                  "the menu strip stays, not loaded again");
    checks.expect(wait_until([&] { return is_foreground(main); }, 3s), "the menu strip is active");
}

}  // namespace rivaroz::wine_test
