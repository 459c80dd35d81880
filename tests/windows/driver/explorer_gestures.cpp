#include "explorer_gestures.h"

#include <chrono>
#include <initializer_list>
#include <vector>

#include "context_menu.h"
#include "desktop.h"
#include "explorer_judge.h"
#include "mouse_input.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;
using fractals::testing::ExplorerGesture;
using fractals::testing::kExplorerStartScene;

// Keys sent in one go: Wine takes back the state of a key only sent as input
// whenever the X server tells of other input, which could come in between.
void send_keys(std::initializer_list<INPUT> keys)
{
    std::vector<INPUT> inputs(keys);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

POINT centre_of(HWND window)
{
    const RECT client = client_on_screen(window);
    return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

// Four moves of 10 pixels to the right with `button` down, each once a frame
// has come after the one before (or none came for lack of change). A `held`
// key is pressed again just before each move, as the keyboard repeats a key
// held down (see send_keys).
void paced_drag(POINT from, DWORD down, DWORD up, FrameLog& log, WORD held = 0)
{
    // The key and the mouse go in one SendInput, so that no X event comes
    // between them to take the key back (see send_keys).
    const auto move = [held](POINT to, DWORD flags) {
        if (held != 0)
            send_keys({key_input(held, false), mouse_input(to, flags)});
        else
            send_keys({mouse_input(to, flags)});
    };
    move(from, down);
    for (int step = 1; step <= 4; ++step) {
        const std::size_t mark = log.mark();
        move({from.x + 10 * step, from.y}, 0);
        wait_until([&] { return log.mark() > mark; }, 10s);
    }
    move({from.x + 40, from.y}, up);
}

}  // namespace

int make_gesture(ExplorerGesture gesture, HWND window, FrameLog& log)
{
    const POINT centre = centre_of(window);
    switch (gesture) {
    case ExplorerGesture::kLetterKey: press_key('A'); break;
    case ExplorerGesture::kHeldLetterKey:
        // The first press moves on; Windows marks the presses after it, with
        // the key still down, as repeated.
        send_keys({key_input('A', false), key_input('A', false), key_input('A', false),
                   key_input('A', true)});
        return kExplorerStartScene + 1;
    case ExplorerGesture::kShiftAlone: press_key(VK_SHIFT); break;
    case ExplorerGesture::kEscape: press_key(VK_ESCAPE); break;
    case ExplorerGesture::kLeftDrag:
        paced_drag(centre, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, log);
        break;
    case ExplorerGesture::kShiftLeftDrag:
        paced_drag(centre, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, log, VK_SHIFT);
        send_keys({key_input(VK_SHIFT, true)});
        break;
    case ExplorerGesture::kRightDrag:
        paced_drag(centre, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, log);
        break;
    case ExplorerGesture::kRightClick: right_click_at(centre); break;
    case ExplorerGesture::kLeftDoubleClick: double_click_at(centre); break;
    case ExplorerGesture::kWheelAway: turn_wheel(centre, 1); break;
    case ExplorerGesture::kMenuPause:
        if (!choose_menu_item(window, centre, 2)) return -1;
        break;
    case ExplorerGesture::kMenuNextFractal:
        if (!choose_menu_item(window, centre, 1)) return -1;
        break;
    }
    return kExplorerStartScene;
}

}  // namespace rivaroz::wine_test
