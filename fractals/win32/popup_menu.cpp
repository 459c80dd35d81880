/*
 * Builds a native popup menu from the explorer's items, shows it, and maps the Windows command id
 * the user picks back to that item's own MenuCommand. The menu exists only for the length of this
 * call.
 */
#include "popup_menu.h"

#include "picture_file.h"

namespace fractals {

std::optional<MenuCommand> track_popup_menu(HWND window, const std::vector<MenuItem>& items,
                                            POINT at)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return std::nullopt;
    // Each item's command is its place in the list, from 1.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuW(menu,
                    MF_STRING | (item.checked ? MF_CHECKED : 0) | (item.enabled ? 0 : MF_GRAYED),
                    i + 1, from_utf8(item.text).c_str());
    }
    ClientToScreen(window, &at);
    const auto command = static_cast<std::size_t>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr));
    DestroyMenu(menu);
    // With TPM_RETURNCMD, TrackPopupMenu answers 0 when the menu is dismissed, which gives no
    // command. Picking the third item answers 3, which is read as items[2].
    if (command < 1 || command > items.size()) return std::nullopt;
    return items[command - 1].command;
}

}  // namespace fractals
