/*
 * Starts a fractal program next to a frame log and drives it by reading that log. The log is
 * created before the process, and the let-go variable is set before the process, so the program
 * starts with both in place. wait_for_window stores the handle that the other calls use. Each wait
 * polls the log and tests its last line. pause opens the context menu and chooses its second item,
 * retrying until the log shows a still or finished picture.
 */
#include "watched_fractal.h"

#include "context_menu.h"
#include "desktop.h"
#include "mouse_input.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

}  // namespace

WatchedFractal::WatchedFractal(const std::wstring& program, const std::wstring& let_go_ms)
    : log_(std::make_unique<FrameLog>(L"rivaroz-frames.log"))
{
    // The program inherits it, as it does the log's name.
    SetEnvironmentVariableW(L"RIVAROZ_LET_GO_MS", let_go_ms.empty() ? nullptr : let_go_ms.c_str());
    // The process is created only here, after the variable is set, so the program inherits it.
    process_ = std::make_unique<LauncherProcess>(program);
}

// Stores the first visible window of the process whose caption starts with "Fractal ". If none
// appears before the timeout, window_ keeps its earlier value, which is nullptr for a new
// instance.
HWND WatchedFractal::wait_for_window(std::chrono::milliseconds timeout)
{
    wait_until(
        [&] {
            for (HWND window : visible_windows_of(process_->pid())) {
                if (text_of(window).starts_with(L"Fractal ")) {
                    window_ = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return window_;
}

POINT WatchedFractal::centre() const
{
    const RECT client = client_on_screen(window_);
    return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

bool WatchedFractal::wait_for_frame(const std::function<bool(const std::string&)>& condition,
                                    std::chrono::milliseconds timeout)
{
    return wait_until(
        [&] {
            // The log is read again before each test, so the condition sees the newest frame.
            log_->poll();
            return condition(log_->last_frame());
        },
        timeout);
}

bool WatchedFractal::wait_finished(std::chrono::milliseconds timeout)
{
    // The line passed in is not used; the test only asks whether the last frame ends with "
    // finished".
    return wait_for_frame(
        [&](const std::string&) { return log_->last_frame_ends_with(" finished"); }, timeout);
}

bool WatchedFractal::toggle_pause()
{
    return choose_second_menu_item(window_, centre());
}

bool WatchedFractal::pause()
{
    const auto held = [&](const std::string&) {
        // A finished picture also counts, since a paused animation may already have completed.
        return log_->last_frame_ends_with(" still") || log_->last_frame_ends_with(" finished");
    };
    // Up to three tries, each waiting up to 10 s for the log, so a failing pause takes at least 30
    // s.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (toggle_pause() && wait_for_frame(held, 10s)) return true;
    }
    return false;
}

void WatchedFractal::resize_client(int width, int height)
{
    RECT outer{0, 0, width, height};
    // Grows the wanted client rectangle by the frame and title bar that the window's current
    // styles give; FALSE means no menu bar is added.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    // Without SWP_NOMOVE, the window's top-left corner is also moved to screen position (0, 0).
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace rivaroz::wine_test
