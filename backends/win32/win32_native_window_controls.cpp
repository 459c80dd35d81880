/*
 * Gives form handlers access to a built window's controls. Each call resolves an app::ControlRef
 * (a name and an index) through the plan to a slot in built_.controls, then acts on that control's
 * native window with Win32 calls or messages. Text arrives as UTF-8 and is widened with to_wide on
 * the way in, then narrowed with to_utf8 on the way out. The two find overloads work the other
 * way, from a native handle or a command id back to the built control.
 */
#include "backends/win32/win32_native_window.h"

#include <string>

#include "backends/win32/control_behaviour.h"
#include "platform/windows/wide_text.h"

// What handlers do to a window's controls.
namespace rivaroz::win32 {

using platform::windows::to_utf8;
using platform::windows::to_wide;

void Win32NativeWindow::set_control_visible(app::ControlRef ref, bool visible)
{
    ShowWindow(control(ref).window, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32NativeWindow::append_list_entry(app::ControlRef ref, std::string_view entry)
{
    const std::wstring text = to_wide(entry);
    // The combo box is resolved through position_of_combo rather than position_of, so list
    // messages reach the box that holds the list.
    SendMessageW(combo(ref).window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string Win32NativeWindow::list_entry(app::ControlRef ref, int row) const
{
    HWND box = combo(ref).window;
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    // A row out of range gives CB_ERR, which comes back as an empty string rather than as an
    // error.
    if (length == CB_ERR) {
        return {};
    }
    // The extra slot holds the terminator that CB_GETLBTEXT writes, and the resize then drops it;
    // a 5-character entry uses a 6-element buffer and returns 5 characters.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return to_utf8(text);
}

std::string Win32NativeWindow::control_text(app::ControlRef ref) const
{
    return to_utf8(window_text(control(ref).window));
}

void Win32NativeWindow::set_control_text(app::ControlRef ref, std::string_view text)
{
    const BuiltControl& built = control(ref);
    const std::wstring wide = to_wide(text);
    SetWindowTextW(built.window, wide.c_str());
    // A control that has a group box shows the same text on that box as well.
    if (built.group_box != nullptr) {
        SetWindowTextW(built.group_box, wide.c_str());
    }
    if (built.planned->description->transparent) {
        // What lay under the old text shows again only once the container
        // paints there.
        RECT area{};
        GetWindowRect(built.window, &area);
        HWND container = GetParent(built.window);
        MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&area), 2);
        InvalidateRect(container, &area, FALSE);
    }
}

const BuiltControl& Win32NativeWindow::control(app::ControlRef ref) const
{
    return built_.controls[plan_.position_of(ref.name, ref.index)];
}

const BuiltControl& Win32NativeWindow::combo(app::ControlRef ref) const
{
    return built_.controls[plan_.position_of_combo(ref.name, ref.index)];
}

const BuiltControl* Win32NativeWindow::find(HWND window) const
{
    for (const BuiltControl& built : built_.controls) {
        // The null check stops a null handle from matching a control whose window was never
        // created.
        if (built.window != nullptr && built.window == window) return &built;
    }
    return nullptr;
}

BuiltControl* Win32NativeWindow::find(int id)
{
    for (BuiltControl& built : built_.controls) {
        if (built.window != nullptr &&
            kFirstControlId + static_cast<int>(built.planned->listed_position) == id) {
            return &built;
        }
    }
    return nullptr;
}

}  // namespace rivaroz::win32
