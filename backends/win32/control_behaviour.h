#pragma once

#include <windows.h>

#include <string>

namespace rivaroz::win32 {

// A combo box whose closed box ignores the arrow keys and the wheel, so that
// its text changes only by typing or by a pick from its open list. Alt+Down
// and F4 still open the list.
void keep_closed_box_still(HWND combo);

// A label whose underlined letter is drawing only: the dialog keys take it for
// no shortcut.
void make_mnemonic_drawing_only(HWND label);

// The text a control shows.
std::wstring window_text(HWND window);

}  // namespace rivaroz::win32
