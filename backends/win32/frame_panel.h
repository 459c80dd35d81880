#pragma once

#include <windows.h>

#include <string>

#include "backends/win32/surface.h"

namespace rivaroz::win32 {

inline constexpr wchar_t kFramePanelClass[] = L"RivarozFrame";

// A Frame is a window of its own, so that it covers what lies beneath it and
// its controls move, hide and show with it. A group box filling it, beneath
// its controls, draws the border with the caption in it.
struct FramePanel {
    HWND panel;
    HWND group_box;
};

FramePanel create_frame_panel(HWND parent, const RECT& bounds, const std::wstring& caption, int id,
                              Surface& surface, HINSTANCE instance);

// The window procedure of kFramePanelClass: paints the frame's surface and
// passes its controls' notifications on to the top-level window.
LRESULT CALLBACK frame_panel_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace rivaroz::win32
