#pragma once

#include <string_view>

#include "ui/font.h"
#include "ui/geometry.h"

namespace rivaroz::ui {

enum class ControlKind { kLabel, kFrame, kComboBox, kCommandButton, kLine };

inline constexpr int kNoIndex = -1;

// Written with the constructors below, one per kind. `container` is empty for
// the window itself or names a Frame of the same window. `bounds` is relative
// to the container's client area; a Line uses `ends` instead.
struct ControlDescription {
    ControlKind kind = ControlKind::kLabel;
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

// What every kind shares: its name, container and font.
constexpr ControlDescription named_control(ControlKind kind, ControlName name,
                                           std::string_view container, const FontDescription* font)
{
    ControlDescription control{.kind = kind, .name = name.name};
    control.index = name.index;
    control.container = container;
    control.font = font;
    return control;
}

// Control rows as a dialog template writes them: kind, name, place, text.
constexpr ControlDescription label(ControlName name, Rect bounds, std::string_view caption,
                                   LabelOptions options = {})
{
    ControlDescription control =
        named_control(ControlKind::kLabel, name, options.container, options.font);
    control.bounds = bounds;
    control.caption = caption;
    control.transparent = options.transparent;
    return control;
}

constexpr ControlDescription frame(ControlName name, Rect bounds, std::string_view caption = {},
                                   FrameOptions options = {})
{
    ControlDescription control =
        named_control(ControlKind::kFrame, name, options.container, options.font);
    control.bounds = bounds;
    control.caption = caption;
    return control;
}

constexpr ControlDescription combo(ControlName name, Rect bounds, TabStopOptions options = {})
{
    ControlDescription control =
        named_control(ControlKind::kComboBox, name, options.container, options.font);
    control.bounds = bounds;
    control.tab_index = options.tab_index;
    return control;
}

constexpr ControlDescription button(ControlName name, Rect bounds, std::string_view caption,
                                    TabStopOptions options = {})
{
    ControlDescription control =
        named_control(ControlKind::kCommandButton, name, options.container, options.font);
    control.bounds = bounds;
    control.caption = caption;
    control.tab_index = options.tab_index;
    return control;
}

constexpr ControlDescription line(ControlName name, Segment ends, std::string_view container = {})
{
    ControlDescription control = named_control(ControlKind::kLine, name, container, nullptr);
    control.ends = ends;
    return control;
}

// Labels and lines are drawn on their container's surface; the other kinds are
// windows of their own and lie above them.
constexpr bool is_windowed(ControlKind kind)
{
    return kind == ControlKind::kFrame || kind == ControlKind::kComboBox ||
           kind == ControlKind::kCommandButton;
}

}  // namespace rivaroz::ui
