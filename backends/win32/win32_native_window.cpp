#include "backends/win32/win32_native_window.h"

#include <windowsx.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "backends/win32/control_behaviour.h"
#include "backends/win32/menu_bar.h"
#include "backends/win32/window_frame.h"
#include "platform/windows/wide_text.h"

namespace rivaroz::win32 {
namespace {

using platform::windows::to_wide;

// Sent to itself by a form whose combo box closed its list (wparam: the
// combo's identifier). Posted, because the list may close just before the
// pick is announced.
constexpr UINT kListClosed = WM_APP + 1;
// The user picked an entry from a combo box's list (wparam: its identifier).
// Posted, so that the handler reads the text the pick has put in the box.
constexpr UINT kComboPicked = WM_APP + 2;
// Posted by show_and_activate; the window activates itself if it is still
// the last one shown.
constexpr UINT kActivate = WM_APP + 3;

app::ControlRef ref_of(const BuiltControl& built)
{
    return {built.planned->description->name, built.planned->description->index};
}

}  // namespace

Win32NativeWindow::Win32NativeWindow(const ui::WindowDescription& description,
                                     app::WindowEvents& events, Toolkit& toolkit)
    : description_(description), plan_(description, toolkit.dpi), events_(events), toolkit_(toolkit)
{
    FrameStyle frame = frame_style_for(plan_.frame(), description.in_task_bar);
    if (has_focusable_controls()) {
        frame.ex_style |= WS_EX_CONTROLPARENT;  // the event loop then gives it the dialog keys
    }
    HMENU menu =
        description.menu.empty() ? nullptr : build_menu_bar(description.menu, menu_commands_);
    surface_.picture = toolkit.artwork.picture(description.picture);
    const std::wstring caption = to_wide(description.caption);
    CreateWindowExW(frame.ex_style, kFormClass, caption.c_str(), frame.style, 0, 0, 0, 0, nullptr,
                    menu, toolkit.instance, this);
    if (window_ == nullptr) {
        if (menu != nullptr) DestroyMenu(menu);
        throw std::runtime_error("could not create window " + std::string(description.name));
    }
    try {
        if (description.icon != ui::Asset::kNone) {
            const auto set_icon = [&](WPARAM which, int metric) {
                HICON icon = toolkit.artwork.icon(description.icon, GetSystemMetrics(metric));
                SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
            };
            set_icon(ICON_BIG, SM_CXICON);
            set_icon(ICON_SMALL, SM_CXSMICON);
        }
        built_ = build_controls(window_, plan_, surface_, toolkit);
        place_client_area(window_, plan_.frame().client, frame);
        // Mnemonics are underlined from the start, not only once Alt is pressed:
        // the help window's labels picture the menu bar with them.
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    } catch (...) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        throw;
    }
}

Win32NativeWindow::~Win32NativeWindow()
{
    if (toolkit_.activate_after_handler == window_) {
        toolkit_.activate_after_handler = nullptr;
    }
    // Messages sent while the window goes no longer reach this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

LRESULT CALLBACK Win32NativeWindow::procedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32NativeWindow*>(
            reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    Toolkit& toolkit = self->toolkit_;  // the window itself may be gone when a handler throws
    try {
        return self->handle(message, wparam, lparam);
    } catch (...) {
        toolkit.failure = std::current_exception();
        PostQuitMessage(1);
        return 0;
    }
}

LRESULT Win32NativeWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;  // all of it is painted in WM_PAINT
    case WM_PAINT: paint_surface(window_, surface_); return 0;
    case WM_COMMAND:
        return on_command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
    case WM_CTLCOLORSTATIC:
        return on_color_static(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case DM_GETDEFID: return default_focused_button();
    case WM_ACTIVATE: return on_activate(wparam, lparam);
    case WM_LBUTTONDOWN:
        SetCapture(window_);
        mouse_pressed_ = true;
        return 0;
    case WM_LBUTTONUP: return on_mouse_up(lparam);
    case WM_CAPTURECHANGED: mouse_pressed_ = false; return 0;
    case WM_CLOSE: events_.on_close_requested(description_.name); return 0;
    case kListClosed:
        if (BuiltControl* built = find(static_cast<int>(wparam))) built->list_open = false;
        return 0;
    case kActivate:
        if (toolkit_.activate_after_handler == window_) {
            toolkit_.activate_after_handler = nullptr;
            SetForegroundWindow(window_);
        }
        return 0;
    case kTabPressed: return move_focus_by_tab(wparam != 0) ? 1 : 0;
    case kComboPicked:
        if (BuiltControl* built = find(static_cast<int>(wparam))) report_click(ref_of(*built));
        return 0;
    default: return DefWindowProcW(window_, message, wparam, lparam);
    }
}

LRESULT Win32NativeWindow::on_command(int id, int code, HWND control)
{
    if (control == nullptr) {  // a menu item, or IDOK and IDCANCEL from the dialog keys
        const auto command = static_cast<std::size_t>(id - static_cast<int>(kFirstMenuCommand));
        if (id >= static_cast<int>(kFirstMenuCommand) && command < menu_commands_.size()) {
            report_click({menu_commands_[command]});
        }
        return 0;
    }
    BuiltControl* built = find(id);
    if (built == nullptr || built->window != control) {
        return 0;
    }
    switch (built->planned->kind()) {
    case ui::ControlKind::kCommandButton:
        if (code == BN_CLICKED) report_click(ref_of(*built));
        break;
    case ui::ControlKind::kComboBox:
        // A pick-only box takes only a pick from the open list as a Click,
        // not typing.
        if (code == CBN_DROPDOWN) {
            built->list_open = true;
            built->text_before_list = window_text(control);
        } else if (code == CBN_SELENDCANCEL && built->planned->pick_only) {
            // The keys that moved through the list put their entries in the box.
            SetWindowTextW(control, built->text_before_list.c_str());
        } else if (code == CBN_CLOSEUP) {
            PostMessageW(window_, kListClosed, static_cast<WPARAM>(id), 0);
        } else if (code == CBN_SELENDOK && (built->list_open || !built->planned->pick_only)) {
            PostMessageW(window_, kComboPicked, static_cast<WPARAM>(id), 0);
        }
        break;
    default: break;
    }
    return 0;
}

LRESULT Win32NativeWindow::on_color_static(HDC target, HWND control)
{
    const BuiltControl* built = find(control);
    if (built != nullptr && built->planned->kind() == ui::ControlKind::kLabel &&
        built->planned->description->transparent) {
        SetBkMode(target, TRANSPARENT);
        SetTextColor(target, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(target),
                          reinterpret_cast<LPARAM>(control));
}

// Enter presses the button that has the focus, as in a dialog box.
LRESULT Win32NativeWindow::default_focused_button() const
{
    HWND focus = GetFocus();
    const BuiltControl* built = find(focus);
    if (built != nullptr && built->planned->kind() == ui::ControlKind::kCommandButton) {
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    }
    return 0;
}

// A window with focusable controls keeps the focus on one of them: the one
// that had it when the window was last active, or else the first in tab order.
LRESULT Win32NativeWindow::on_activate(WPARAM wparam, LPARAM lparam)
{
    if (!has_focusable_controls()) {
        return DefWindowProcW(window_, WM_ACTIVATE, wparam, lparam);
    }
    if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) last_focus_ = focus;
        return 0;
    }
    if (HIWORD(wparam) != 0) {
        return 0;  // minimised: nothing to focus
    }
    HWND target = last_focus_;
    if (target == nullptr || !IsChild(window_, target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target)) {
        target = first_in_tab_order();
    }
    SetFocus(target != nullptr ? target : window_);
    return 0;
}

LRESULT Win32NativeWindow::on_mouse_up(LPARAM lparam)
{
    const bool was_pressed = std::exchange(mouse_pressed_, false);
    ReleaseCapture();
    RECT client{};
    GetClientRect(window_, &client);
    const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (was_pressed && PtInRect(&client, at)) {
        report_click({});
    }
    return 0;
}

void Win32NativeWindow::report_click(app::ControlRef source)
{
    events_.on_click(description_.name, source);
}

// Shown now, activated once the running handler is done: under X, focus
// requests for several windows in a row can make them take the focus from
// each other for ever.
void Win32NativeWindow::show_and_activate()
{
    ShowWindow(window_, IsIconic(window_) ? SW_SHOWNOACTIVATE : SW_SHOWNA);
    toolkit_.activate_after_handler = window_;
    PostMessageW(window_, kActivate, 0, 0);
}

void Win32NativeWindow::hide()
{
    ShowWindow(window_, SW_HIDE);
}

bool Win32NativeWindow::is_visible() const
{
    return IsWindowVisible(window_) != FALSE;
}

HWND Win32NativeWindow::first_in_tab_order() const
{
    for (const std::size_t position : plan_.tab_order()) {
        HWND control = built_.controls[position].window;
        if (IsWindowVisible(control) && IsWindowEnabled(control)) return control;
    }
    return nullptr;
}

bool Win32NativeWindow::move_focus_by_tab(bool backwards)
{
    // The focus may be inside a control, as in a combo box's edit field.
    HWND focus = GetFocus();
    std::size_t from = ui::kInWindow;
    for (std::size_t position = 0; position < built_.controls.size(); ++position) {
        HWND control = built_.controls[position].window;
        if (control != nullptr && (control == focus || IsChild(control, focus))) from = position;
    }
    const std::size_t next = plan_.next_in_tab_order(from, backwards, [&](std::size_t position) {
        HWND control = built_.controls[position].window;
        return IsWindowVisible(control) && IsWindowEnabled(control);
    });
    if (next == ui::kInWindow) return false;
    SetFocus(built_.controls[next].window);
    // Moving by keyboard shows where the focus is, as in a dialog box.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

}  // namespace rivaroz::win32
