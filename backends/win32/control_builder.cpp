/*
 * Turns a realisation plan into Win32 child windows. Builder walks the plan's controls in order,
 * finds each one's container (the form, or a frame's panel), creates a window of a standard class
 * with its font, and records it. After all are built, it restacks them. Results are indexed by
 * plan position, so a frame must come before its contents in the plan. Line controls get no
 * window; they are added to their container's surface.
 */
#include "backends/win32/control_builder.h"

#include <map>
#include <stdexcept>
#include <string>

#include "backends/win32/control_behaviour.h"
#include "backends/win32/frame_panel.h"
#include "platform/windows/wide_text.h"

namespace rivaroz::win32 {
namespace {

using ui::ControlKind;
using ui::PlannedControl;

// Every child is visible from creation, and WS_CLIPSIBLINGS keeps overlapping siblings from
// painting over each other.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The drop-down list of a combo box takes the rest of the height it is
// created with.
constexpr int kComboListRows = 8;

class Builder {
public:
    Builder(HWND form, const ui::RealisationPlan& plan, Surface& form_surface, Toolkit& toolkit)
        : form_(form), plan_(plan), form_surface_(form_surface), toolkit_(toolkit)
    {}

    BuiltControls build()
    {
        // Controls are added strictly in plan order before any stacking. The result is moved out,
        // so build runs once per Builder.
        for (const PlannedControl& planned : plan_.controls()) add(planned);
        stack();
        return std::move(built_);
    }

private:
    struct Container {
        HWND window;
        Surface* surface;
    };

    Container container_of(const PlannedControl& planned) const
    {
        // Controls placed directly in the window use the form and its own surface.
        if (planned.container == ui::kInWindow) return {form_, &form_surface_};
        HWND panel = built_.controls[planned.container].window;
        // A frame panel's Surface pointer is read back from the panel's user data; its container's
        // entry must already exist in built_.
        return {panel, reinterpret_cast<Surface*>(GetWindowLongPtrW(panel, GWLP_USERDATA))};
    }

    HWND create_child(const wchar_t* window_class, const std::wstring& text, DWORD style,
                      const RECT& bounds, HWND parent, int id) const
    {
        // A child's control identifier travels in the menu-handle argument, as Win32 requires.
        return CreateWindowExW(0, window_class, text.c_str(), kChildStyle | style, bounds.left,
                               bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               toolkit_.instance, nullptr);
    }

    void add(const PlannedControl& planned)
    {
        const Container parent = container_of(planned);
        BuiltControl built{&planned};
        // A line still gets an entry, with no window, so that every plan position keeps its index
        // in built_.controls.
        if (planned.kind() == ControlKind::kLine) {
            parent.surface->lines.push_back(planned.ends);
            built_.controls.push_back(built);
            return;
        }
        // Identifiers follow the position in the window description: listed position 3 gives 103.
        const int id = kFirstControlId + static_cast<int>(planned.listed_position);
        const std::wstring caption = platform::windows::to_wide(planned.description->caption);
        const ui::Rect& place = planned.bounds;
        RECT bounds{place.left, place.top, place.left + place.width, place.top + place.height};
        const DWORD tab_stop = planned.takes_focus ? WS_TABSTOP : 0;
        switch (planned.kind()) {
        case ControlKind::kLabel:
            built.window = create_child(L"STATIC", caption, SS_LEFT, bounds, parent.window, id);
            // The label still draws its underlined letter, but the dialog keys no longer treat it
            // as a shortcut.
            if (built.window != nullptr) make_mnemonic_drawing_only(built.window);
            if (planned.description->transparent)
                parent.surface->transparent_labels.push_back(built.window);
            break;
        case ControlKind::kFrame: {
            // The surface is allocated first so the panel can be given its address. The unique_ptr
            // keeps that address fixed as the vector grows.
            auto& surface = *built_.frame_surfaces.emplace_back(std::make_unique<Surface>());
            const FramePanel frame =
                create_frame_panel(parent.window, bounds, caption, id, surface, toolkit_.instance);
            built.window = frame.panel;
            built.group_box = frame.group_box;
            break;
        }
        case ControlKind::kComboBox:
            // A combo box's height includes its list: a 21-pixel box gets 168 more, 189 in all.
            bounds.bottom += (bounds.bottom - bounds.top) * kComboListRows;
            built.window = create_child(L"COMBOBOX", L"",
                                        tab_stop | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                        bounds, parent.window, id);
            // Only pick-only boxes ignore the arrow keys and wheel while closed.
            if (built.window != nullptr && planned.pick_only) keep_closed_box_still(built.window);
            break;
        case ControlKind::kCommandButton:
            built.window = create_child(L"BUTTON", caption, tab_stop | BS_PUSHBUTTON, bounds,
                                        parent.window, id);
            break;
        case ControlKind::kLine: break;
        }
        if (built.window == nullptr) {
            // A failed creation stops the whole build, naming the control and its window.
            throw std::runtime_error(
                "could not create control " +
                ui::control_display_name(planned.description->name, planned.description->index) +
                " of " + std::string(plan_.window().name));
        }
        // Windowed children are recorded on their container's surface as covering children.
        if (planned.is_windowed()) parent.surface->covering_children.push_back(built.window);
        HFONT font = toolkit_.fonts.font_for(planned.font);
        SendMessageW(built.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (built.group_box != nullptr) {
            // The group box gets the same font, so the frame's caption matches its contents.
            SendMessageW(built.group_box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        built_.controls.push_back(built);
    }

    // Within each container in the planned order; a frame's group box lowest
    // in its panel. The dialog keys move the focus in this order too.
    void stack()
    {
        // Maps each parent window to the child last placed in it. The first child goes to the top,
        // and each later one goes just below the one before. Example: A, B, C in one panel end up
        // A, B, C from top down.
        std::map<HWND, HWND> last_placed;  // per container
        for (const std::size_t position : plan_.stacking_order()) {
            HWND child = built_.controls[position].window;
            // Lines have no window to stack.
            if (child == nullptr) continue;
            HWND& above = last_placed.try_emplace(GetParent(child), HWND_TOP).first->second;
            SetWindowPos(child, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            above = child;
        }
        for (const BuiltControl& built : built_.controls) {
            // This runs after all stacking, so each group box ends up beneath everything else in
            // its panel.
            if (built.group_box != nullptr) {
                SetWindowPos(built.group_box, HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
        }
    }

    HWND form_;
    const ui::RealisationPlan& plan_;
    Surface& form_surface_;
    Toolkit& toolkit_;
    BuiltControls built_;
};

}  // namespace

BuiltControls build_controls(HWND form, const ui::RealisationPlan& plan, Surface& form_surface,
                             Toolkit& toolkit)
{
    return Builder(form, plan, form_surface, toolkit).build();
}

}  // namespace rivaroz::win32
