#include "user_input.h"

#include <chrono>
#include <cstdio>
#include <cwctype>
#include <vector>

#include "desktop.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 120ms;
// How long a menu may take to open on a loaded machine before it counts as
// not opening at all.
constexpr auto kMenuTimeout = 5s;

void send(std::vector<INPUT>& inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    pause_for(kSettle);
}

// Whether the menu bar item that Alt+letter reaches first has a drop-down.
bool opens_drop_down(HWND window, wchar_t letter)
{
    for (const MenuEntry& entry : menu_of(window)) {
        const auto marker = entry.caption.find(L'&');
        if (marker == std::wstring::npos || marker + 1 >= entry.caption.size()) continue;
        if (std::towlower(entry.caption[marker + 1]) == std::towlower(letter))
            return !entry.children.empty();
    }
    return false;
}

}  // namespace

// A drop-down is a window of the system's menu class, shown by the thread
// that owns the menu bar.
bool drop_down_shown(DWORD thread)
{
    HWND menu = nullptr;
    while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
        if (GetWindowThreadProcessId(menu, nullptr) == thread && IsWindowVisible(menu)) return true;
    }
    return false;
}

bool in_menu_mode(DWORD thread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE) != 0;
}

INPUT key_input(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void press_keys(std::initializer_list<WORD> chord)
{
    std::vector<INPUT> inputs;
    for (WORD key : chord) inputs.push_back(key_input(key, false));
    for (auto key = chord.end(); key != chord.begin();) inputs.push_back(key_input(*--key, true));
    send(inputs);
}

void press_key(WORD key)
{
    press_keys({key});
}

void type_text(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (wchar_t letter : text) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = letter;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    send(inputs);
}

void click_at(POINT screen)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs(3);
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>(screen.x * 65535LL / (width - 1));
        input.mi.dy = static_cast<LONG>(screen.y * 65535LL / (height - 1));
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    send(inputs);
}

bool open_menu(HWND window, wchar_t letter)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const bool drop_down = letter != 0 && opens_drop_down(window, letter);
    // A drop-down still closing from the last choice must not pass for the new one.
    wait_until([&] { return !drop_down_shown(thread); },
               std::chrono::duration_cast<std::chrono::milliseconds>(kMenuTimeout));
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, letter);
    // A command on the bar itself runs at once: its caller waits for what it does.
    if (letter != 0 && !drop_down) return true;
    const bool opened =
        wait_until([&] { return drop_down ? drop_down_shown(thread) : in_menu_mode(thread); },
                   std::chrono::duration_cast<std::chrono::milliseconds>(kMenuTimeout));
    if (!opened) {
        std::printf("     (the menu %s did not open within %lld s)\n", letter ? "drop-down" : "bar",
                    static_cast<long long>(kMenuTimeout.count()));
    }
    return opened;
}

}  // namespace rivaroz::wine_test
