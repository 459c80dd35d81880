#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "app/backend.h"
#include "backends/win32/control_builder.h"
#include "backends/win32/surface.h"
#include "backends/win32/toolkit.h"

namespace rivaroz::win32 {

inline constexpr wchar_t kFormClass[] = L"RivarozForm";
// Sent by the event loop for Tab (wparam 0) and Shift+Tab (wparam 1); the
// window answers nonzero when it moved the focus.
inline constexpr UINT kTabPressed = WM_APP + 4;

// The core's handle on a realised window: a top-level window of kFormClass with its menu bar and
// controls. Its window procedure finds it through GWLP_USERDATA. Closing it
// through the frame is reported, not obeyed: the registry decides.
class Win32NativeWindow final : public app::NativeWindow {
public:
    Win32NativeWindow(const ui::WindowDescription& description, app::WindowEvents& events,
                      Toolkit& toolkit);
    ~Win32NativeWindow() override;
    Win32NativeWindow(const Win32NativeWindow&) = delete;
    Win32NativeWindow& operator=(const Win32NativeWindow&) = delete;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    void show_and_activate() override;
    void hide() override;
    bool is_visible() const override;
    void set_control_visible(app::ControlRef control, bool visible) override;
    void append_list_entry(app::ControlRef combo, std::string_view entry) override;
    std::string list_entry(app::ControlRef combo, int row) const override;
    std::string control_text(app::ControlRef control) const override;
    void set_control_text(app::ControlRef control, std::string_view text) override;

private:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_command(int id, int code, HWND control);
    LRESULT on_color_static(HDC target, HWND control);
    LRESULT on_activate(WPARAM wparam, LPARAM lparam);
    LRESULT on_mouse_up(LPARAM lparam);
    LRESULT default_focused_button() const;
    // Runs the core's handler, which may destroy this window: callers return
    // at once afterwards and touch no member.
    void report_click(app::ControlRef source);

    const BuiltControl& control(app::ControlRef ref) const;
    const BuiltControl& combo(app::ControlRef ref) const;
    const BuiltControl* find(HWND window) const;
    BuiltControl* find(int id);
    bool has_focusable_controls() const { return !plan_.tab_order().empty(); }
    // The first visible control in tab order, where the focus goes when
    // nothing had it.
    HWND first_in_tab_order() const;
    // Moves the focus to the next visible control in the plan's tab order,
    // which the stacking of the child windows need not follow.
    bool move_focus_by_tab(bool backwards);

    const ui::WindowDescription& description_;
    ui::RealisationPlan plan_;
    app::WindowEvents& events_;
    Toolkit& toolkit_;
    HWND window_ = nullptr;
    Surface surface_;
    std::vector<std::string_view> menu_commands_;
    BuiltControls built_;
    HWND last_focus_ = nullptr;
    bool mouse_pressed_ = false;
};

}  // namespace rivaroz::win32
