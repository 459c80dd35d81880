#pragma once

#include <string_view>

#include "ui/font.h"
#include "ui/geometry.h"

namespace rivaroz::ui {

enum class ControlKind { Label, Frame, ComboBox, CommandButton, Line };

inline constexpr int kNoIndex = -1;

// Written with the constructors below, one per kind. `container` is empty for
// the window itself or names a Frame of the same window. `bounds` is relative
// to the container's client area; a Line uses `ends` instead.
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

// A control's name, with its index when it belongs to a control array:
// "Combo1", or {"Label3", 7}.
struct ControlName {
    constexpr ControlName(const char* name_in) : name(name_in) {}
    constexpr ControlName(const char* name_in, int index_in) : name(name_in), index(index_in) {}

    std::string_view name;
    int index = kNoIndex;
};

// What only some controls need; left out, a control lies on the window and
// uses the window's font.
struct LabelOptions {
    std::string_view container = {};
    const FontDescription* font = nullptr;
    bool transparent = false;
};

struct FrameOptions {
    std::string_view container = {};
    const FontDescription* font = nullptr;
};

struct TabStopOptions {
    int tab_index = 0;
    std::string_view container = {};
    const FontDescription* font = nullptr;
};

// Control rows as a dialog template writes them: kind, name, place, text.
constexpr ControlDescription label(ControlName name, Rect bounds, std::string_view caption, LabelOptions options = {})
{
    return {.kind = ControlKind::Label,
            .name = name.name,
            .index = name.index,
            .container = options.container,
            .bounds = bounds,
            .caption = caption,
            .font = options.font,
            .transparent = options.transparent};
}

constexpr ControlDescription frame(ControlName name, Rect bounds, std::string_view caption = {},
                                   FrameOptions options = {})
{
    return {.kind = ControlKind::Frame,
            .name = name.name,
            .index = name.index,
            .container = options.container,
            .bounds = bounds,
            .caption = caption,
            .font = options.font};
}

constexpr ControlDescription combo(ControlName name, Rect bounds, TabStopOptions options = {})
{
    return {.kind = ControlKind::ComboBox,
            .name = name.name,
            .index = name.index,
            .container = options.container,
            .bounds = bounds,
            .font = options.font,
            .tab_index = options.tab_index};
}

constexpr ControlDescription button(ControlName name, Rect bounds, std::string_view caption,
                                    TabStopOptions options = {})
{
    return {.kind = ControlKind::CommandButton,
            .name = name.name,
            .index = name.index,
            .container = options.container,
            .bounds = bounds,
            .caption = caption,
            .font = options.font,
            .tab_index = options.tab_index};
}

constexpr ControlDescription line(ControlName name, Segment ends, std::string_view container = {})
{
    return {.kind = ControlKind::Line, .name = name.name, .index = name.index, .container = container, .ends = ends};
}

// Labels and lines are drawn on their container's surface; the other kinds are
// windows of their own and lie above them.
constexpr bool is_windowed(ControlKind kind) {
    return kind == ControlKind::Frame || kind == ControlKind::ComboBox ||
           kind == ControlKind::CommandButton;
}

}  // namespace rivaroz::ui
