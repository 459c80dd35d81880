#pragma once

#include <windows.h>

#include "ui/realisation_plan.h"

namespace rivaroz::win32 {

struct FrameStyle {
    DWORD style = 0;
    DWORD ex_style = 0;
};

// A window without a title bar is a bare popup; otherwise a caption over a
// thin or a sizing border. A window left out of the task bar is a tool window.
FrameStyle frame_style_for(const ui::PlannedFrame& planned, bool in_task_bar);

// Moves and sizes `window` so that its client area covers the planned one.
void place_client_area(HWND window, const ui::Rect& client, const FrameStyle& style);

}  // namespace rivaroz::win32
