#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/win32/surface.h"
#include "backends/win32/toolkit.h"
#include "ui/realisation_plan.h"

namespace rivaroz::win32 {

// Control identifiers are kFirstControlId + the control's position in the
// window description.
inline constexpr int kFirstControlId = 100;

// A planned control as realised. A Line has no window: it is drawn on its
// container's surface.
struct BuiltControl {
    const ui::PlannedControl* planned = nullptr;
    HWND window = nullptr;     // for a Frame, its panel
    HWND group_box = nullptr;  // Frame only
    bool list_open = false;    // ComboBox only: its drop-down list is showing
    // ComboBox only: what the box read when its list opened; a pick-only box
    // reads it again when the list closes without a pick.
    std::wstring text_before_list = {};
};

struct BuiltControls {
    std::vector<BuiltControl> controls;                    // by plan position
    std::vector<std::unique_ptr<Surface>> frame_surfaces;  // one per Frame, at a fixed address
};

// Creates the planned controls inside `form` as child windows of the
// standard classes, stacked and with their fonts. Lines go onto their
// container's surface.
BuiltControls build_controls(HWND form, const ui::RealisationPlan& plan, Surface& form_surface,
                             Toolkit& toolkit);

}  // namespace rivaroz::win32
