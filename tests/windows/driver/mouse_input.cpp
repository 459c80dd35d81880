#include "mouse_input.h"

#include <chrono>
#include <initializer_list>
#include <vector>

#include "desktop.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 120ms;
// Between the moves of a drag, as a hand moves.
constexpr auto kDragStep = 60ms;
// Between the clicks of a double click, and a press and its release.
constexpr auto kClickGap = 80ms;

void send(POINT screen, std::initializer_list<DWORD> buttons)
{
    std::vector<INPUT> inputs{mouse_input(screen, 0)};
    for (DWORD button : buttons) inputs.push_back(mouse_input(screen, button));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

INPUT mouse_input(POINT screen, DWORD flags, int wheel)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(screen.x * 65535LL / (width - 1));
    input.mi.dy = static_cast<LONG>(screen.y * 65535LL / (height - 1));
    input.mi.mouseData = static_cast<DWORD>(wheel);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void send_mouse(POINT screen, std::initializer_list<DWORD> buttons)
{
    send(screen, buttons);
}

void right_click_at(POINT screen)
{
    send(screen, {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP});
    pause_for(kSettle);
}

void double_click_at(POINT screen)
{
    // At a hand's pace: the program acts on the second press while the
    // button is still down.
    send(screen, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    pause_for(kClickGap);
    send(screen, {MOUSEEVENTF_LEFTDOWN});
    pause_for(kClickGap);
    send(screen, {MOUSEEVENTF_LEFTUP});
    pause_for(kSettle);
}

void drag(POINT from, POINT to, int steps)
{
    send(from, {MOUSEEVENTF_LEFTDOWN});
    for (int step = 1; step <= steps; ++step) {
        pause_for(kDragStep);
        send({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps},
             {});
    }
    pause_for(kDragStep);
    send(to, {MOUSEEVENTF_LEFTUP});
    pause_for(kSettle);
}

void turn_wheel(POINT screen, int notches)
{
    send(screen, {});
    INPUT input = mouse_input(screen, MOUSEEVENTF_WHEEL, notches * WHEEL_DELTA);
    SendInput(1, &input, sizeof(INPUT));
    pause_for(kSettle);
}

}  // namespace rivaroz::wine_test
