#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "backends/win32/surface.h"
#include "backends/win32/toolkit.h"
#include "ui/window.h"

namespace rivaroz::win32 {

// Control identifiers are kFirstControlId + the control's position in the
// window description.
inline constexpr int kFirstControlId = 100;

// A control realised as a child window. Lines have none: they are drawn on
// their container's surface.
struct BuiltControl {
    const ui::ControlDescription* description = nullptr;
    HWND window = nullptr;     // for a Frame, its panel
    HWND group_box = nullptr;  // Frame only
    bool list_open = false;    // ComboBox only: its drop-down list is showing
};

struct BuiltControls {
    std::vector<BuiltControl> controls;
    std::vector<std::unique_ptr<Surface>> frame_surfaces;  // one per Frame, at a fixed address
};

// Creates the controls of `description` inside `form`, stacks them (the
// earlier listed uppermost, labels beneath every windowed control of their
// container) and gives them their fonts. Lines go onto their container's
// surface. Throws std::logic_error when a container names no Frame.
BuiltControls build_controls(HWND form, const ui::WindowDescription& description, Surface& form_surface,
                             Toolkit& toolkit);

}  // namespace rivaroz::win32
