#pragma once

#include <windows.h>

namespace rivaroz::wine_test {

// Whether the context menu of `window` is open: the system's menu window,
// shown by the window's thread.
bool context_menu_shown(HWND window);
// Opens the context menu of `window` at `at` and takes its item `place`
// (from 1) with the keys; false when the menu does not open or does not close.
bool choose_menu_item(HWND window, POINT at, int place);
// The second item: "Pausa" or "Continuar".
inline bool choose_second_menu_item(HWND window, POINT at)
{
    return choose_menu_item(window, at, 2);
}

}  // namespace rivaroz::wine_test
