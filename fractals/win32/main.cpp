#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "fractal_window.h"
#include "picture_file.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // The save dialog is a COM object of the window's thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    fractals::FractalWindow window(instance, FRACTALS_START_SCENE, show);
    // A saved picture named on the command line: its view, as if dropped.
    int count = 0;
    if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count == 2) window.open_view(fractals::to_utf8(arguments[1]));
        LocalFree(arguments);
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
