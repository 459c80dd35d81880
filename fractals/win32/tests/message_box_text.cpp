// Prints the text of the visible message box titled argv[1] as UTF-8, then
// presses its OK button. Exits 1 when there is none. For the end-to-end
// checks under Wine, where a message box cannot be read from X.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) return 2;
    HWND box = nullptr;
    while ((box = FindWindowExW(nullptr, box, L"#32770", argv[1])) != nullptr) {
        if (IsWindowVisible(box)) break;
    }
    if (box == nullptr) return 1;
    // The message is the box's static text, control 0xffff.
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xffff, text, 2048);
    char utf8[8192] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return 0;
}
