#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace rivaroz::wine_test {

// What the driver reads of other programs' windows.

// Sends a message to another program's window; 0 when it does not answer
// within two seconds, so that a hung program fails a check instead of
// stopping the driver.
LRESULT ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
std::wstring text_of(HWND window);
std::wstring class_of(HWND window);

// The visible top-level windows of process `pid`, uppermost first.
std::vector<HWND> visible_windows_of(DWORD pid);
// All top-level windows of process `pid`, visible or not.
std::vector<HWND> windows_of(DWORD pid);
// The first top-level window of `pid` with this caption that has (or has not)
// a menu bar; nullptr when there is none.
HWND find_window(DWORD pid, const std::wstring& caption, bool with_menu);
// The message boxes (dialog class #32770) of `pid` that are visible.
std::vector<HWND> visible_dialogs_of(DWORD pid);

// The client area in screen pixels.
RECT client_on_screen(HWND window);
// The direct child windows of `parent`, uppermost first.
std::vector<HWND> children_of(HWND parent);
// The descendants of `parent` of a window class, in stacking order.
std::vector<HWND> descendants_of_class(HWND parent, const std::wstring& window_class);

struct MenuEntry {
    std::wstring caption;
    std::vector<std::wstring> children;
};
std::vector<MenuEntry> menu_of(HWND window);

// Polls `condition` every few milliseconds, handling the driver's own
// messages meanwhile, until it holds or `timeout` passes.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
void pause_for(std::chrono::milliseconds time);

}  // namespace rivaroz::wine_test
