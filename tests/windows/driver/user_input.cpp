#include "user_input.h"

#include <chrono>
#include <vector>

#include "desktop.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 120ms;

INPUT key_input(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void send(std::vector<INPUT>& inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    pause_for(kSettle);
}

}  // namespace

void press_keys(std::initializer_list<WORD> chord)
{
    std::vector<INPUT> inputs;
    for (WORD key : chord) inputs.push_back(key_input(key, false));
    for (auto key = chord.end(); key != chord.begin();) inputs.push_back(key_input(*--key, true));
    send(inputs);
}

void press_key(WORD key) { press_keys({key}); }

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

void open_menu(HWND window, wchar_t letter)
{
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, letter);
    pause_for(kSettle);
}

}  // namespace rivaroz::wine_test
