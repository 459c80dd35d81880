/*
 * Reads other processes' windows with Win32 calls. Top-level windows are found by process id
 * through EnumWindows, and child windows by walking GetWindow. Captions are read with WM_GETTEXT
 * under a timeout, and menu bars are read by position. wait_until is the polling loop the driver
 * waits with: each round it first dispatches the driver's own queued messages. pause_for reuses it
 * with a condition that never holds.
 */
#include "desktop.h"

#include <thread>

namespace rivaroz::wine_test {
namespace {

// Passed through EnumWindows' LPARAM; collect_top_level adds each matching window to `windows` in
// enumeration order.
struct Collected {
    DWORD pid;
    bool visible_only;
    std::vector<HWND> windows;
};

BOOL CALLBACK collect_top_level(HWND window, LPARAM data)
{
    auto& collected = *reinterpret_cast<Collected*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == collected.pid && (!collected.visible_only || IsWindowVisible(window))) {
        collected.windows.push_back(window);
    }
    // Returning TRUE continues the enumeration, so every top-level window is seen.
    return TRUE;
}

std::vector<HWND> top_level_of(DWORD pid, bool visible_only)
{
    Collected collected{pid, visible_only, {}};
    EnumWindows(collect_top_level, reinterpret_cast<LPARAM>(&collected));
    return collected.windows;
}

void pump_messages()
{
    MSG message;
    // Drains the whole queue without blocking, then returns.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring menu_caption(HMENU menu, UINT position)
{
    wchar_t caption[256] = {};
    // Captions longer than 255 characters are cut off. The zero-filled buffer gives an empty
    // string when the call fails.
    GetMenuStringW(menu, position, caption, 256, MF_BYPOSITION);
    return caption;
}

}  // namespace

LRESULT ask(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    DWORD_PTR result = 0;
    // On a timeout or a hung target, `result` keeps its initial 0, which is what the caller gets.
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<LRESULT>(result);
}

std::wstring text_of(HWND window)
{
    // Zero-filled, so a failed or timed-out ask yields an empty string. At most 1023 characters
    // plus the terminator are read.
    wchar_t text[1024] = {};
    // WM_GETTEXT rather than GetWindowTextW, which does not ask controls of
    // other processes.
    ask(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring class_of(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::vector<HWND> visible_windows_of(DWORD pid)
{
    return top_level_of(pid, true);
}

std::vector<HWND> windows_of(DWORD pid)
{
    return top_level_of(pid, false);
}

HWND find_window(DWORD pid, const std::wstring& caption, bool with_menu)
{
    for (HWND window : top_level_of(pid, false)) {
        // #32770 is the dialog class. Excluding it keeps a message box with the same caption from
        // being returned.
        if (text_of(window) == caption && (GetMenu(window) != nullptr) == with_menu &&
            class_of(window) != L"#32770") {
            return window;
        }
    }
    return nullptr;
}

std::vector<HWND> visible_dialogs_of(DWORD pid)
{
    std::vector<HWND> dialogs;
    for (HWND window : top_level_of(pid, true)) {
        if (class_of(window) == L"#32770") dialogs.push_back(window);
    }
    return dialogs;
}

RECT client_on_screen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // Passing 2 maps both corners, since a RECT's left/top and right/bottom are laid out as two
    // POINTs.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

std::vector<HWND> children_of(HWND parent)
{
    std::vector<HWND> children;
    // GW_HWNDNEXT steps to the next sibling in stacking order.
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

std::vector<HWND> descendants_of_class(HWND parent, const std::wstring& window_class)
{
    std::vector<HWND> found;
    for (HWND child : children_of(parent)) {
        if (class_of(child) == window_class) found.push_back(child);
        // Depth first: each matching child comes before the matches among its own descendants.
        for (HWND inner : descendants_of_class(child, window_class)) found.push_back(inner);
    }
    return found;
}

std::vector<MenuEntry> menu_of(HWND window)
{
    std::vector<MenuEntry> entries;
    HMENU bar = GetMenu(window);
    // A window without a menu bar gives an empty list.
    if (bar == nullptr) return entries;
    const int count = GetMenuItemCount(bar);
    for (int position = 0; position < count; ++position) {
        MenuEntry entry{menu_caption(bar, static_cast<UINT>(position)), {}};
        // Items without a drop-down keep an empty children list.
        if (HMENU drop_down = GetSubMenu(bar, position)) {
            const int children = GetMenuItemCount(drop_down);
            for (int child = 0; child < children; ++child) {
                entry.children.push_back(menu_caption(drop_down, static_cast<UINT>(child)));
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump_messages();
        // The condition is tested after each pump and before the deadline, so it is tested at
        // least once even with a zero timeout, and a condition that holds at the deadline still
        // returns true.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void pause_for(std::chrono::milliseconds time)
{
    // Unlike a plain sleep, this keeps dispatching the driver's messages for the whole time.
    wait_until([] { return false; }, time);
}

}  // namespace rivaroz::wine_test
