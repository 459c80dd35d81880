// The least a Win32 program can do to show what the launcher shows at
// start-up: a captioned window "DODA" with a menu bar and a frameless
// 600 x 227 window "Form3", shown together. The start-up benchmark measures
// it beside RIVAROZ1.exe; Alt+S ("&Salida") ends it.
#include <windows.h>

#include <initializer_list>

namespace {

constexpr UINT kExitCommand = 1;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND && LOWORD(wparam) == kExitCommand) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HMENU menu_bar()
{
    HMENU bar = CreateMenu();
    for (const wchar_t* heading : {L"Fractal &E", L"Fractal &C", L"Fractal &G", L"Fractal &P"}) {
        HMENU drop_down = CreatePopupMenu();
        AppendMenuW(drop_down, MF_STRING, 100, L"Fractal");
        AppendMenuW(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down), heading);
    }
    AppendMenuW(bar, MF_STRING, 101, L"&Ayuda");
    AppendMenuW(bar, MF_STRING, 102, L"A&cerda de ....");
    AppendMenuW(bar, MF_STRING, kExitCommand, L"&Salida");
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = L"StartupBaseline";
    RegisterClassExW(&window_class);
    HWND strip =
        CreateWindowExW(0, L"StartupBaseline", L"DODA", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0,
                        0, 640, 44, nullptr, menu_bar(), instance, nullptr);
    HWND splash = CreateWindowExW(WS_EX_TOOLWINDOW, L"StartupBaseline", L"Form3", WS_POPUP, 17, 90,
                                  600, 227, nullptr, nullptr, instance, nullptr);
    ShowWindow(splash, SW_SHOWNA);
    ShowWindow(strip, SW_SHOW);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
