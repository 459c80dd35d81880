#pragma once

#include <windows.h>

#include "ui/window.h"

namespace rivaroz::win32 {

struct FrameStyle {
    DWORD style = 0;
    DWORD ex_style = 0;
};

// Border style 0 is a bare popup; 1 a caption over a thin frame; 2 adds the
// sizing border. The caption buttons need the system menu (control box). A
// window left out of the task bar is a tool window.
FrameStyle frame_style_for(const ui::WindowDescription& description);

// Moves and sizes `window` so that its client area covers `client`, given in
// screen pixels.
void place_client_area(HWND window, const RECT& client, const FrameStyle& style);

}  // namespace rivaroz::win32
