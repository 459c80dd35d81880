#pragma once

#include <windows.h>

namespace fractals {

inline constexpr wchar_t kFractalWindowClass[] = L"FractalWindow";

// The window opens at 640x480 on a 96 DPI screen and in proportion on a
// finer one (the picture is drawn in the screen's own pixels either way),
// shrunk to fit the work area with its frame.
SIZE opening_client_size();

// Registers kFractalWindowClass once for `procedure`; throws when Windows refuses.
void register_window_class(HINSTANCE instance, WNDPROC procedure);

}  // namespace fractals
