#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "explorer_window.h"

namespace fractals {

// Shows `items` as a native context menu at `at` (client coordinates of
// `window`) and waits for the user; the command chosen, or none.
std::optional<MenuCommand> track_popup_menu(HWND window, const std::vector<MenuItem>& items,
                                            POINT at);

}  // namespace fractals
