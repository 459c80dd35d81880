/*
 * Lets handlers read and change a window's controls: show or hide them, set text, and add to or
 * read from combo-box lists, converting between UTF-8 and UTF-16 at each call. Controls are found
 * by name and index, by window handle or by control identifier. A reference to no such control, or
 * a non-combo box passed where a list is needed, throws logic_error.
 */
#include "backends/win32/form_window.h"

#include <stdexcept>
#include <string>

#include "platform/windows/wide_text.h"

// What handlers do to a window's controls.
namespace rivaroz::win32 {
namespace {

using platform::windows::to_utf8;
using platform::windows::to_wide;

std::string window_text(HWND window)
{
    // Room for the terminator is added, then the string is cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return to_utf8(text);
}

std::string describe(std::string_view window, app::ControlRef ref)
{
    std::string name = std::string(window) + " has no control " + std::string(ref.name);
    // The index is added only when the reference has one, as in "Form has no control List(2)".
    if (ref.index != ui::kNoIndex) name += "(" + std::to_string(ref.index) + ")";
    return name;
}

}  // namespace

void FormWindow::set_control_visible(app::ControlRef ref, bool visible)
{
    // SW_SHOWNA shows the control without activating it, so the focus stays where it was.
    ShowWindow(control(ref).window, visible ? SW_SHOWNA : SW_HIDE);
}

void FormWindow::append_list_entry(app::ControlRef ref, std::string_view entry)
{
    const std::wstring text = to_wide(entry);
    // The builder gives no CBS_SORT style, so each entry lands at the end of the list.
    SendMessageW(combo(ref).window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string FormWindow::list_entry(app::ControlRef ref, int row) const
{
    HWND box = combo(ref).window;
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    // A row out of range gives CB_ERR, and then an empty string.
    if (length == CB_ERR) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return to_utf8(text);
}

int FormWindow::list_count(app::ControlRef ref) const
{
    return static_cast<int>(SendMessageW(combo(ref).window, CB_GETCOUNT, 0, 0));
}

std::string FormWindow::control_text(app::ControlRef ref) const { return window_text(control(ref).window); }

void FormWindow::set_control_text(app::ControlRef ref, std::string_view text)
{
    const BuiltControl& built = control(ref);
    const std::wstring wide = to_wide(text);
    SetWindowTextW(built.window, wide.c_str());
    // A frame's caption is the group box's text, so it is set there too.
    if (built.group_box != nullptr) {
        SetWindowTextW(built.group_box, wide.c_str());
    }
    if (built.description->transparent) {
        // What lay under the old text shows again only once the container
        // paints there.
        RECT area{};
        GetWindowRect(built.window, &area);
        HWND container = GetParent(built.window);
        MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&area), 2);
        // FALSE leaves the background unerased; only the area is marked for repainting.
        InvalidateRect(container, &area, FALSE);
    }
}

const BuiltControl& FormWindow::control(app::ControlRef ref) const
{
    for (const BuiltControl& built : built_.controls) {
        // A linear search; the first control with a matching name and index wins.
        if (built.description->name == ref.name && built.description->index == ref.index) return built;
    }
    throw std::logic_error(describe(description_.name, ref));
}

const BuiltControl& FormWindow::combo(app::ControlRef ref) const
{
    const BuiltControl& built = control(ref);
    if (built.description->kind != ui::ControlKind::ComboBox) {
        throw std::logic_error("not a combo box: " + std::string(ref.name));
    }
    return built;
}

const BuiltControl* FormWindow::find(HWND window) const
{
    for (const BuiltControl& built : built_.controls) {
        if (built.window == window) return &built;
    }
    return nullptr;
}

BuiltControl* FormWindow::find(int id)
{
    // The inverse of kFirstControlId numbering: identifier 103 gives position 3. Identifiers below
    // the base, or past the description's controls, give nullptr.
    const auto position = static_cast<std::size_t>(id - kFirstControlId);
    const auto controls = description_.controls;
    if (id < kFirstControlId || position >= controls.size()) {
        return nullptr;
    }
    for (BuiltControl& built : built_.controls) {
        // The match is on the address of the description entry, not on its name.
        if (built.description == &controls[position]) return &built;
    }
    return nullptr;
}

}  // namespace rivaroz::win32
