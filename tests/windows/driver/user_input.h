#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

namespace rivaroz::wine_test {

// Keys and clicks as a user makes them: through SendInput, to the window in
// front, then a short wait for the program to take them.

// Presses the keys in order and releases them in reverse: {VK_MENU, 'C'}.
void press_keys(std::initializer_list<WORD> chord);
// One key going down or up, for SendInput.
INPUT key_input(WORD key, bool up);
void press_key(WORD key);
void type_text(std::wstring_view text);
void click_at(POINT screen);

// Whether a menu of the thread (a drop-down or a pop-up) is visible, and
// whether the thread is in a menu's loop, taking keys for it.
bool drop_down_shown(DWORD thread);
bool in_menu_mode(DWORD thread);

// Opens the menu bar item with this mnemonic, as Alt+letter does, whatever
// window of the program is active, and waits until its drop-down shows; a
// command on the bar itself is only chosen. 0 selects the menu bar without
// opening a drop-down, as Alt alone does, and waits for the menu mode.
// False when the menu did not open within a few seconds.
bool open_menu(HWND window, wchar_t letter);

}  // namespace rivaroz::wine_test
