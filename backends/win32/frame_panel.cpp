/*
 * Creates Frame panels and runs their window procedure. A Frame is a child window of
 * kFramePanelClass with a group box filling it. The Surface pointer is passed as the creation
 * parameter. WM_NCCREATE stores it in GWLP_USERDATA, and each WM_PAINT reads it back. Commands and
 * colour requests from the panel's children are passed up to the top-level window, where the form
 * handles them.
 */
#include "backends/win32/frame_panel.h"

namespace rivaroz::win32 {

FramePanel create_frame_panel(HWND parent, const RECT& bounds, const std::wstring& caption, int id,
                              Surface& surface, HINSTANCE instance)
{
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // The surface's address is stored by WM_NCCREATE, so `surface` must outlive the panel.
    HWND panel = CreateWindowExW(
        WS_EX_CONTROLPARENT, kFramePanelClass, caption.c_str(),
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, bounds.left, bounds.top, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, &surface);
    HWND group_box = CreateWindowExW(0, L"BUTTON", caption.c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0,
                                     width, height, panel, nullptr, instance, nullptr);
    return {panel, group_box};
}

LRESULT CALLBACK frame_panel_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        break;
    }
    case WM_ERASEBKGND: return 1;  // all of it is painted in WM_PAINT
    case WM_PAINT:
        // The pointer stays null until WM_NCCREATE stores it, and the message then falls through
        // to DefWindowProcW.
        if (const auto* surface =
                reinterpret_cast<const Surface*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            paint_surface(window, *surface);
            return 0;
        }
        break;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // Controls send these to their direct parent, the panel, so they are passed on to the root
        // form, which finds each control by its own handle.
        return SendMessageW(GetAncestor(window, GA_ROOT), message, wparam, lparam);
    default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace rivaroz::win32
