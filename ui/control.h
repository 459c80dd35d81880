#pragma once

#include <string_view>

#include "ui/font.h"
#include "ui/geometry.h"

namespace rivaroz::ui {

enum class ControlKind { Label, Frame, ComboBox, CommandButton, Line };

inline constexpr int kNoIndex = -1;

// Field order follows a dialog template: kind, name, position and size, caption,
// then the details that only some kinds use. `container` is empty for the
// window itself or names a Frame of the same window. `bounds` is relative to the
// container's client area; a Line uses `ends` instead.
struct ControlDescription {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    int index = kNoIndex;
    std::string_view container = {};
    Rect bounds = {};
    std::string_view caption = {};
    const FontDescription* font = nullptr;  // nullptr: the window's default font
    bool transparent = false;               // Label only
    int tab_index = -1;                     // focusable kinds only
    Segment ends = {};                      // Line only
};

// Labels and lines are drawn on their container's surface; the other kinds are
// windows of their own and lie above them.
constexpr bool is_windowed(ControlKind kind) {
    return kind == ControlKind::Frame || kind == ControlKind::ComboBox ||
           kind == ControlKind::CommandButton;
}

}  // namespace rivaroz::ui
