#include "context_menu.h"

#include "desktop.h"
#include "mouse_input.h"
#include "user_input.h"

namespace rivaroz::wine_test {

using namespace std::chrono_literals;

bool context_menu_shown(HWND window)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    // Shown is not yet taking keys: until the thread is in the menu's loop,
    // a key goes to the window (any key there is the next fractal).
    return drop_down_shown(thread) && in_menu_mode(thread);
}

bool choose_menu_item(HWND window, POINT at, int place)
{
    right_click_at(at);
    if (!wait_until([&] { return context_menu_shown(window); }, 5s)) return false;
    for (int i = 0; i < place; ++i) press_key(VK_DOWN);
    press_key(VK_RETURN);
    return wait_until([&] { return !context_menu_shown(window); }, 5s);
}

}  // namespace rivaroz::wine_test
