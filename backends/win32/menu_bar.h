#pragma once

#include <windows.h>

#include <span>
#include <string_view>
#include <vector>

#include "ui/menu.h"

namespace rivaroz::win32 {

// Command identifiers of menu items start here, clear of IDOK and IDCANCEL.
inline constexpr UINT kFirstMenuCommand = 1000;

// The menu bar for `items`. Each command item (one without children) gets the
// identifier kFirstMenuCommand + its position in `commands`, where its name
// is appended.
HMENU build_menu_bar(std::span<const ui::MenuItem> items, std::vector<std::string_view>& commands);

}  // namespace rivaroz::win32
