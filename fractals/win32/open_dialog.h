#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>
#include <string>

namespace fractals {

// The system's open dialog, titled "Abrir vista", in the user's Pictures
// folder, showing PNG files; the path in UTF-8, nothing when the user
// cancels. COM must be initialised on the calling thread as a single-threaded
// apartment.
std::optional<std::string> ask_which_view_to_open(HWND owner);

// The one file dropped on a window, in UTF-8: nothing for several. Lets go of
// the drop.
std::optional<std::string> dropped_file(HDROP drop);

}  // namespace fractals
