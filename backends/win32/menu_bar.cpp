/*
 * Builds a Win32 menu bar from a tree of menu items. It recurses into each submenu in order, so
 * command identifiers grow depth-first across the whole tree.
 */
#include "backends/win32/menu_bar.h"

#include "platform/windows/wide_text.h"

namespace rivaroz::win32 {
namespace {

void append_items(HMENU menu, std::span<const ui::MenuItem> items,
                  std::vector<std::string_view>& commands)
{
    for (const ui::MenuItem& item : items) {
        const std::wstring caption = platform::windows::to_wide(item.caption);
        if (item.children.empty()) {
            // For example, with `commands` empty at first, the third command item found anywhere
            // in the tree gets 1002.
            const UINT_PTR command = kFirstMenuCommand + commands.size();
            commands.push_back(item.name);
            AppendMenuW(menu, MF_STRING, command, caption.c_str());
        } else {
            // An item with children becomes a pop-up menu, and it is destroyed together with the
            // menu it is appended to.
            HMENU drop_down = CreatePopupMenu();
            append_items(drop_down, item.children, commands);
            AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down),
                        caption.c_str());
        }
    }
}

}  // namespace

HMENU build_menu_bar(std::span<const ui::MenuItem> items, std::vector<std::string_view>& commands)
{
    HMENU bar = CreateMenu();
    append_items(bar, items, commands);
    return bar;
}

}  // namespace rivaroz::win32
