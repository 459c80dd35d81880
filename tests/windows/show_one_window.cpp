// Shows one window of the program on its own, realised by the Win32 back end
// exactly as the launcher does, until the user closes it: for windows the
// launcher shows too briefly to be looked at (the farewell window).
//
//   show_one_window Form4
#include <windows.h>

#include <string>

#include "app/window_registry.h"
#include "backends/win32/win32_backend.h"
#include "forms/form_table.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int)
{
    const std::wstring wide_name = command_line;
    const std::string name(wide_name.begin(), wide_name.end());
    rivaroz::win32::Win32Backend backend(instance);
    rivaroz::app::WindowRegistry registry(backend, rivaroz::forms::program_forms());
    registry.show_window(name);
    return backend.run_event_loop();
}
