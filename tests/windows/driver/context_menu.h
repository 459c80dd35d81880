#pragma once

#include <windows.h>

namespace rivaroz::wine_test {

// Whether the context menu of `window` is open: the system's menu window,
// shown by the window's thread.
bool context_menu_shown(HWND window);
// Opens the context menu of `window` at `at` and takes its second item,
// "Pausa" or "Continuar", with the keys; false when the menu does not open
// or does not close.
bool choose_second_menu_item(HWND window, POINT at);

}  // namespace rivaroz::wine_test
