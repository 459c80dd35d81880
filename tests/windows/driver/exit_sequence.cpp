#include <chrono>
#include <string>
#include <vector>

#include "desktop.h"
#include "scenario.h"
#include "text.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

// The farewell window is on screen only for a moment, too short to read
// it, and Wine reports no showing of windows to win-event hooks, only their
// creation. The hook has no context of its own to report to.
std::vector<std::wstring>* created_captions = nullptr;

void CALLBACK on_window_created(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (created_captions != nullptr && object == OBJID_WINDOW) {
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        created_captions->emplace_back(caption);
    }
}

}  // namespace

void check_exit_sequence(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("exit with the help and About windows open");
    HWND main = launcher.main_window();
    if (!checks.expect(main != nullptr, "the menu strip is there")) return;
    open_menu(main, L'a');
    wait_until([&] { return launcher.window(L"DODA") != nullptr; }, 5s);
    checks.expect(open_about(launcher) != nullptr && launcher.window(L"DODA") != nullptr,
                  "help and About are open");

    std::vector<std::wstring> captions;
    created_captions = &captions;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, on_window_created,
                                         launcher.pid(), 0, WINEVENT_OUTOFCONTEXT);
    open_menu(main, L's');
    const bool ended = launcher.wait_for_exit(5s);
    pause_for(200ms);
    UnhookWinEvent(hook);
    created_captions = nullptr;

    checks.expect(ended, "Alt+S ends the program");
    checks.expect_equal(static_cast<long long>(launcher.exit_code()), 0, "its exit code");
    checks.expect(windows_of(launcher.pid()).empty(), "no window of it is left");
    std::wstring created;
    for (const std::wstring& caption : captions) created += L"[" + caption + L"]";
    checks.expect_equal(created, L"[Form4]", "the farewell window is loaded on the way, and nothing else");
}

void check_closing_main_window(Scenario& scenario)
{
    Checks& checks = scenario.checks;
    checks.section("closing the menu strip through its frame");
    LauncherProcess launcher(scenario.setup.launcher);
    HWND main = nullptr;
    HWND splash = nullptr;
    const auto both_shown = [&] {
        main = launcher.main_window();
        splash = launcher.window(L"Form3");
        return main && splash && IsWindowVisible(main) && IsWindowVisible(splash);
    };
    if (!checks.expect(wait_until(both_shown, 20s), "a second launcher starts")) return;

    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(wait_until([&] { return !IsWindow(main); }, 3s), "closing the menu strip unloads it");
    checks.expect(launcher.running() && IsWindowVisible(splash), "the splash stays on screen");

    RECT area = client_on_screen(splash);
    click_at({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    checks.expect(wait_until(both_shown, 5s), "a click on the splash loads the menu strip anew, with the splash");
    checks.expect(wait_until([&] { return is_foreground(main); }, 3s), "the new menu strip is active");

    area = client_on_screen(splash);
    click_at({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    wait_until([&] { return !IsWindowVisible(splash); }, 3s);
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(launcher.wait_for_exit(5s), "with no window left on screen the program ends");
}

void check_farewell_window(Scenario& scenario)
{
    Checks& checks = scenario.checks;
    checks.section("the farewell window, shown on its own");
    LauncherProcess shown(scenario.setup.show_one_window, L"Form4");
    HWND farewell = nullptr;
    const bool visible = wait_until(
        [&] { return (farewell = shown.window(L"Form4")) != nullptr && IsWindowVisible(farewell); }, 20s);
    if (!checks.expect(visible, "the farewell window shows")) return;
    check_window(scenario, farewell, kFarewell);
    checks.expect(wait_until([&] { return is_foreground(farewell); }, 3s), "it is active");
    PostMessageW(farewell, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(shown.wait_for_exit(5s), "closing it through its frame ends the program");
}

}  // namespace rivaroz::wine_test
