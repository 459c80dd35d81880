#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"

namespace rivaroz::app {

// A control of a realised window, as handlers name it: `Combo1`, `Frame6`,
// `Label3(7)`.
struct ControlRef {
    std::string_view name;
    int index = ui::kNoIndex;
};

// A window that a back end has realised from its description. It is created
// hidden; destroying it closes the window and discards its controls' state.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual void show_and_activate() = 0;
    virtual void hide() = 0;
    virtual bool is_visible() const = 0;

    // What handlers may do to their window's controls. A ControlRef that names
    // no control of this window is a programming error and throws
    // std::logic_error.
    virtual void set_control_visible(ControlRef control, bool visible) = 0;
    virtual void append_list_entry(ControlRef combo, std::string_view entry) = 0;
    virtual std::string list_entry(ControlRef combo, int row) const = 0;
    virtual std::string control_text(ControlRef control) const = 0;
    virtual void set_control_text(ControlRef control, std::string_view text) = 0;
};

}  // namespace rivaroz::app
