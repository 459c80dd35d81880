/*
 * Builds the Win32 back end and runs the application with the program's forms. Any std::exception,
 * including one the event loop rethrows, is shown in an error box, and the program exits with 1.
 */
#include <windows.h>

#include <exception>
#include <string>

#include "app/run.h"
#include "backends/win32/win32_backend.h"
#include "forms/form_table.h"
#include "platform/windows/wide_text.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    try {
        rivaroz::win32::Win32Backend backend(instance);
        return rivaroz::app::run_application(backend, rivaroz::forms::program_forms());
    } catch (const std::exception& failure) {
        const std::wstring text = rivaroz::platform::windows::to_wide(failure.what());
        MessageBoxExW(nullptr, text.c_str(), L"RIVAROZ", MB_OK | MB_ICONERROR,
                      MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH));
        return 1;
    }
}
