#include "backends/win32/control_builder.h"

#include <map>
#include <stdexcept>
#include <string>

#include "backends/win32/frame_panel.h"
#include "platform/windows/wide_text.h"

namespace rivaroz::win32 {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The drop-down list of a combo box takes the rest of the height it is
// created with.
constexpr int kComboListRows = 8;

class Builder {
public:
    Builder(HWND form, const ui::WindowDescription& description, Surface& form_surface, Toolkit& toolkit)
        : form_(form), description_(description), form_surface_(form_surface), toolkit_(toolkit),
          window_font_(toolkit.fonts.font_for(description.font))
    {
    }

    BuiltControls build()
    {
        const auto controls = description_.controls;
        // Frames first, so that the controls inside them have their parent.
        for (std::size_t position = 0; position < controls.size(); ++position) {
            if (controls[position].kind == ControlKind::Frame) add(controls[position], position);
        }
        for (std::size_t position = 0; position < controls.size(); ++position) {
            if (controls[position].kind != ControlKind::Frame) add(controls[position], position);
        }
        stack();
        return std::move(built_);
    }

private:
    struct Container {
        HWND window;
        Surface* surface;
    };

    Container container_of(const ControlDescription& control) const
    {
        if (control.container.empty()) return {form_, &form_surface_};
        for (std::size_t i = 0; i < built_.controls.size(); ++i) {
            const BuiltControl& built = built_.controls[i];
            if (built.description->kind == ControlKind::Frame && built.description->name == control.container &&
                built.description->index == ui::kNoIndex) {
                return {built.window, surface_of_frame(built.window)};
            }
        }
        throw std::logic_error("container " + std::string(control.container) + " of " + std::string(control.name) +
                               " is not a frame of " + std::string(description_.name));
    }

    Surface* surface_of_frame(HWND panel) const
    {
        return reinterpret_cast<Surface*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
    }

    RECT to_pixels(const ui::Rect& bounds) const
    {
        const int left = toolkit_.pixels(bounds.left);
        const int top = toolkit_.pixels(bounds.top);
        return {left, top, left + toolkit_.pixels(bounds.width), top + toolkit_.pixels(bounds.height)};
    }

    HWND create_child(const wchar_t* window_class, const std::wstring& text, DWORD style, const RECT& bounds,
                      HWND parent, int id) const
    {
        return CreateWindowExW(0, window_class, text.c_str(), kChildStyle | style, bounds.left, bounds.top,
                               bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), toolkit_.instance, nullptr);
    }

    void add(const ControlDescription& control, std::size_t position)
    {
        const Container parent = container_of(control);
        if (control.kind == ControlKind::Line) {
            const ui::Segment& ends = control.ends;
            parent.surface->lines.push_back({toolkit_.pixels(ends.x1), toolkit_.pixels(ends.y1),
                                             toolkit_.pixels(ends.x2), toolkit_.pixels(ends.y2)});
            return;
        }
        const int id = kFirstControlId + static_cast<int>(position);
        const std::wstring caption = platform::windows::to_wide(control.caption);
        RECT bounds = to_pixels(control.bounds);
        BuiltControl built{&control};
        switch (control.kind) {
        case ControlKind::Label:
            built.window = create_child(L"STATIC", caption, SS_LEFT, bounds, parent.window, id);
            if (control.transparent) parent.surface->transparent_labels.push_back(built.window);
            break;
        case ControlKind::Frame: {
            auto& surface = *built_.frame_surfaces.emplace_back(std::make_unique<Surface>());
            const FramePanel frame = create_frame_panel(parent.window, bounds, caption, id, surface, toolkit_.instance);
            built.window = frame.panel;
            built.group_box = frame.group_box;
            parent.surface->covering_children.push_back(built.window);
            break;
        }
        case ControlKind::ComboBox:
            bounds.bottom += (bounds.bottom - bounds.top) * kComboListRows;
            built.window = create_child(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                        bounds, parent.window, id);
            parent.surface->covering_children.push_back(built.window);
            break;
        case ControlKind::CommandButton:
            built.window = create_child(L"BUTTON", caption, WS_TABSTOP | BS_PUSHBUTTON, bounds, parent.window, id);
            parent.surface->covering_children.push_back(built.window);
            break;
        case ControlKind::Line: break;
        }
        if (built.window == nullptr) {
            throw std::runtime_error("could not create control " + std::string(control.name) + " of " +
                                     std::string(description_.name));
        }
        HFONT font = control.font ? toolkit_.fonts.font_for(control.font) : window_font_;
        SendMessageW(built.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (built.group_box != nullptr) {
            SendMessageW(built.group_box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        built_.controls.push_back(built);
    }

    // Within each container: windowed controls in listed order, uppermost
    // first, then the labels beneath them all; a frame's group box lowest.
    // The dialog keys move the focus in this order too.
    void stack()
    {
        std::map<HWND, std::vector<HWND>> order;
        for (const bool windowed : {true, false}) {
            for (const BuiltControl& built : built_.controls) {
                if (ui::is_windowed(built.description->kind) == windowed) {
                    order[GetParent(built.window)].push_back(built.window);
                }
            }
        }
        for (const auto& [container, children] : order) {
            HWND above = HWND_TOP;
            for (HWND child : children) {
                SetWindowPos(child, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                above = child;
            }
        }
        for (const BuiltControl& built : built_.controls) {
            if (built.group_box != nullptr) {
                SetWindowPos(built.group_box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
        }
    }

    HWND form_;
    const ui::WindowDescription& description_;
    Surface& form_surface_;
    Toolkit& toolkit_;
    HFONT window_font_;
    BuiltControls built_;
};

}  // namespace

BuiltControls build_controls(HWND form, const ui::WindowDescription& description, Surface& form_surface,
                             Toolkit& toolkit)
{
    return Builder(form, description, form_surface, toolkit).build();
}

}  // namespace rivaroz::win32
