/*
 * Drives a launcher through three ways of ending: Alt+S with the help and About windows open,
 * closing its menu strip through the frame and then reloading it from the splash, and closing the
 * farewell window shown on its own. Each check posts input or SC_CLOSE and then polls window state
 * with wait_until instead of sleeping. CreatedWindows records the captions of the windows the
 * launcher creates during the exit, so the test can tell that exactly one window, the farewell
 * one, was made on the way out.
 */
#include <chrono>
#include <string>

#include "desktop.h"
#include "scenario.h"
#include "text.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

// The captions of the windows a program creates while this lives, as a
// win-event hook reports them. (The farewell window is on screen too briefly
// to be read, and Wine reports to hooks the creation of windows, not their
// showing.) The hook's callback has no context of its own: it finds the
// collector through a message-only window of the driver's.
class CreatedWindows {
public:
    // Registers the class, makes the message-only window and stores this in its user data before
    // the hook is installed, so a report that arrives can already find the collector. The hook
    // covers every thread of process `pid` (thread 0).
    explicit CreatedWindows(DWORD pid)
    {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = kSinkClass;
        RegisterClassExW(&window_class);
        sink_ = CreateWindowExW(0, kSinkClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                window_class.hInstance, nullptr);
        SetWindowLongPtrW(sink_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        hook_ = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, on_created, pid,
                                0, WINEVENT_OUTOFCONTEXT);
    }
    ~CreatedWindows()
    {
        UnhookWinEvent(hook_);
        DestroyWindow(sink_);
    }
    // Copying is deleted because the sink's user data holds this object's address, and a copy
    // would leave the callback writing to the original.
    CreatedWindows(const CreatedWindows&) = delete;
    CreatedWindows& operator=(const CreatedWindows&) = delete;

    const std::wstring& captions() const { return captions_; }

private:
    static constexpr wchar_t kSinkClass[] = L"RivarozCreatedWindows";

    // Finds the sink by class among message-only windows and reads the collector back from its
    // user data. A report with no collector, or about something other than the window itself
    // (OBJID_WINDOW), is dropped. The caption is read into 64 characters, so a longer one is cut
    // to 63. Each caption is appended in brackets: windows captioned A and then B give "[A][B]",
    // and an uncaptioned one gives "[]".
    static void CALLBACK on_created(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD,
                                    DWORD)
    {
        HWND sink = FindWindowExW(HWND_MESSAGE, nullptr, kSinkClass, nullptr);
        auto* self = reinterpret_cast<CreatedWindows*>(GetWindowLongPtrW(sink, GWLP_USERDATA));
        if (self == nullptr || object != OBJID_WINDOW) return;
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        self->captions_ += L"[" + std::wstring(caption) + L"]";
    }

    HWND sink_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::wstring captions_;
};

}  // namespace

void check_exit_sequence(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("exit with the help and About windows open");
    HWND main = launcher.main_window();
    if (!checks.expect(main != nullptr, "the menu strip is there")) return;
    open_menu(main, L'a');
    // Alt+A opens the help window (DODA); About is opened only once the help window is there.
    wait_until([&] { return launcher.window(L"DODA") != nullptr; }, 5s);
    checks.expect(open_about(launcher) != nullptr && launcher.window(L"DODA") != nullptr,
                  "help and About are open");

    bool ended = false;
    std::wstring created;
    {
        // Scoped to this block so that the hook and sink are gone before the checks, with the
        // captions copied out first.
        const CreatedWindows watch(launcher.pid());
        open_menu(main, L's');
        ended = launcher.wait_for_exit(5s);
        // The hook's reports arrive as messages, in the order of the events:
        // once the farewell window's has come, with the program ended, any
        // other would already be queued, and one more pass takes it.
        wait_until([&] { return watch.captions().find(L"[Form4]") != std::wstring::npos; }, 5s);
        wait_until([] { return true; }, 0ms);
        created = watch.captions();
    }
    checks.expect(ended, "Alt+S ends the program");
    checks.expect_equal(static_cast<long long>(launcher.exit_code()), 0, "its exit code");
    checks.expect(windows_of(launcher.pid()).empty(), "no window of it is left");
    // Expects exactly one creation report: any other window created during the exit adds a second
    // bracketed caption and fails the check.
    checks.expect_equal(created, L"[Form4]",
                        "the farewell window is loaded on the way, and nothing else");
}

void check_closing_main_window(Scenario& scenario)
{
    Checks& checks = scenario.checks;
    checks.section("closing the menu strip through its frame");
    LauncherProcess launcher(scenario.setup.launcher);
    HWND main = nullptr;
    HWND splash = nullptr;
    // Re-reads both handles on every poll, so after the strip is loaded anew `main` names the new
    // window, which the foreground check and the last close rely on.
    const auto both_shown = [&] {
        main = launcher.main_window();
        splash = launcher.window(L"Form3");
        return main && splash && IsWindowVisible(main) && IsWindowVisible(splash);
    };
    if (!checks.expect(wait_until(both_shown, 20s), "a second launcher starts")) return;

    // Posted rather than sent, so this thread does not wait on the program's handling of the
    // close.
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(wait_until([&] { return !IsWindow(main); }, 3s),
                  "closing the menu strip unloads it");
    checks.expect(launcher.running() && IsWindowVisible(splash), "the splash stays on screen");

    RECT area = client_on_screen(splash);
    click_at({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    checks.expect(wait_until(both_shown, 5s),
                  "a click on the splash loads the menu strip anew, with the splash");
    checks.expect(wait_until([&] { return is_foreground(main); }, 3s),
                  "the new menu strip is active");

    area = client_on_screen(splash);
    // This second click on the splash is expected to hide it; once the strip is closed, nothing of
    // the program remains on screen.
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
    // Assigns `farewell` inside the predicate, so the handle found on the last poll is the one
    // that is checked and then closed.
    const bool visible = wait_until(
        [&] { return (farewell = shown.window(L"Form4")) != nullptr && IsWindowVisible(farewell); },
        20s);
    if (!checks.expect(visible, "the farewell window shows")) return;
    check_window(scenario, farewell, kFarewell);
    checks.expect(wait_until([&] { return is_foreground(farewell); }, 3s), "it is active");
    PostMessageW(farewell, WM_SYSCOMMAND, SC_CLOSE, 0);
    checks.expect(shown.wait_for_exit(5s), "closing it through its frame ends the program");
}

}  // namespace rivaroz::wine_test
