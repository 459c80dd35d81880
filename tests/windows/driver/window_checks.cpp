/*
 * Compares windows against their expected descriptions. The Scenario constructor records the
 * screen's vertical DPI. check_window compares a window's client rectangle on screen with the
 * expected values, converted through scenario.px, and its style bits with the expected flags,
 * adding one named check per property. is_foreground and focus_in report which window is in front
 * and which has the keyboard focus in the launcher's UI thread.
 */
#include <string>

#include "desktop.h"
#include "scenario.h"

namespace rivaroz::wine_test {

Scenario::Scenario(Checks& checks_in, const Setup& setup_in)
    : checks(checks_in), setup(setup_in), records(setup_in.records_folder)
{
    // A screen device context gives the display's logical DPI: 96 at 100 % scaling, 120 at 125 %.
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

void check_window(Scenario& scenario, HWND window, const ExpectedWindow& expected)
{
    const std::string name = expected.name;
    Checks& checks = scenario.checks;
    const RECT client = client_on_screen(window);
    checks.expect_equal(client.left, scenario.px(expected.left), name + " client left in pixels");
    checks.expect_equal(client.top, scenario.px(expected.top), name + " client top in pixels");
    checks.expect_equal(client.right - client.left, scenario.px(expected.width),
                        name + " client width in pixels");
    checks.expect_equal(client.bottom - client.top, scenario.px(expected.height),
                        name + " client height in pixels");

    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    // All the given bits must be set. WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so a window with a
    // border alone does not count as having a title bar.
    const auto has = [&](DWORD bits) { return (style & bits) == bits; };
    checks.expect(has(WS_CAPTION) == expected.caption,
                  name + (expected.caption ? " has" : " has no") + " title bar");
    // The popup style is tied to the title bar: a window without one is expected to be a popup,
    // and a window with one is not.
    checks.expect(has(WS_POPUP) == !expected.caption,
                  name + (expected.caption ? " is not" : " is") + " a popup");
    checks.expect(has(WS_THICKFRAME) == expected.sizable,
                  name + (expected.sizable ? " is" : " is not") + " sizable");
    checks.expect(has(WS_SYSMENU) == expected.system_menu,
                  name + (expected.system_menu ? " has" : " has no") + " system menu");
    checks.expect(has(WS_MINIMIZEBOX) == expected.min_box,
                  name + (expected.min_box ? " has" : " has no") + " minimise box");
    checks.expect(has(WS_MAXIMIZEBOX) == expected.max_box,
                  name + (expected.max_box ? " has" : " has no") + " maximise box");
    // Tool windows and owned windows get no task-bar button.
    const bool in_task_bar =
        (ex_style & WS_EX_TOOLWINDOW) == 0 && GetWindow(window, GW_OWNER) == nullptr;
    checks.expect(in_task_bar == expected.in_task_bar,
                  name + (expected.in_task_bar ? " is" : " is not") + " in the task bar");
}

// The window counts as in front when it is the foreground window itself or directly owns it, such
// as a dialog it opened; only one level of ownership is checked.
bool is_foreground(HWND window)
{
    HWND front = GetForegroundWindow();
    return front == window || (front != nullptr && GetWindow(front, GW_OWNER) == window);
}

HWND focus_in(const LauncherProcess& launcher)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // hwndFocus is the window with keyboard focus in the launcher's UI thread, or null when no
    // window of that thread has focus.
    GetGUIThreadInfo(launcher.ui_thread(), &info);
    return info.hwndFocus;
}

}  // namespace rivaroz::wine_test
