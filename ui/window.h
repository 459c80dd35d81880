#pragma once

#include <span>
#include <string_view>

#include "ui/asset.h"
#include "ui/control.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/menu.h"

namespace rivaroz::ui {

enum class BorderStyle {
    kNone = 0,         // no frame and no title bar
    kFixedSingle = 1,  // title bar, thin frame, not resizable
    kSizable = 2,      // title bar, resizable frame
};

// One per window, immutable. `client` is the screen position and size of the
// client area, not of the outer frame. Controls are listed uppermost first.
struct WindowDescription {
    std::string_view name;
    std::string_view caption;
    BorderStyle border_style = BorderStyle::kSizable;
    const FontDescription* font = nullptr;  // nullptr: the toolkit's default
    Rect client = {};
    bool min_button = true;
    bool max_button = true;
    bool control_box = true;
    bool in_task_bar = true;
    Asset icon = Asset::kNone;
    Asset picture = Asset::kNone;
    std::span<const MenuItem> menu = {};
    std::span<const ControlDescription> controls = {};
};

}  // namespace rivaroz::ui
