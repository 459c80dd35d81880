#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/window.h"

namespace rivaroz::ui {

// What a control shows when neither it nor its window names a font: the
// classic dialog font the layouts were drawn with.
inline constexpr FontDescription kDefaultControlFont{"MS Sans Serif", 8};

inline constexpr std::size_t kInWindow = static_cast<std::size_t>(-1);

// One control as a back end creates it. Everything here is in pixels of the
// display the plan was made for.
struct PlannedControl {
    const ControlDescription* description = nullptr;
    std::size_t listed_position = 0;  // in the description's control list
    // The plan position of the Frame that holds it, or kInWindow.
    std::size_t container = kInWindow;
    Rect bounds = {};   // relative to the container; not for a Line
    Segment ends = {};  // Line only
    FontDescription font = {};
    // 0 is uppermost among the controls of the same container. Labels and
    // lines lie beneath every windowed control.
    int stacking_rank = 0;
    bool takes_focus = false;
    int tab_rank = -1;  // 0 first; -1 when it takes no focus
    // ComboBox: only a pick from its open list is a Click; the closed box
    // ignores the arrow keys and the wheel.
    bool pick_only = false;

    ControlKind kind() const { return description->kind; }
    bool is_windowed() const { return ui::is_windowed(description->kind); }
};

// The window itself as every back end realises it.
struct PlannedFrame {
    // No title bar means no frame buttons either.
    bool title_bar = true;
    bool resizable = true;
    // The system menu with Close; the minimise and maximise boxes are its
    // buttons, so neither shows without it.
    bool control_box = true;
    bool minimise_box = true;
    bool maximise_box = true;
    // In pixels from the top-left corner of the screen: the client area,
    // below any menu bar.
    Rect client = {};
};

// The frame alone, for a back end whose window must exist before it knows the
// display's resolution; the same as RealisationPlan::frame().
PlannedFrame plan_frame(const WindowDescription& description, double logical_dpi);

// A description that cannot be realised, with the reason.
class BadDescription : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A control that a handler names but the window lacks.
class NoSuchControl : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The controls of one window in creation order: every Frame before what it
// holds, otherwise as listed.
class RealisationPlan {
public:
    // Throws BadDescription naming the window, the control and the reason.
    RealisationPlan(const WindowDescription& description, double logical_dpi);

    const WindowDescription& window() const { return window_; }
    const PlannedFrame& frame() const { return frame_; }
    const std::vector<PlannedControl>& controls() const { return controls_; }
    // Plan positions, uppermost first, and in tab order.
    std::vector<std::size_t> stacking_order() const;
    std::vector<std::size_t> tab_order() const;
    // Where Tab, or Shift+Tab when `backwards`, moves the focus from the
    // control at `from` (kInWindow when none has it): the next in tab order,
    // round the end, that `can_focus` accepts; kInWindow when none does.
    std::size_t next_in_tab_order(std::size_t from, bool backwards,
                                  const std::function<bool(std::size_t)>& can_focus) const;

    // The plan position of the control that handlers call `name`(`index`).
    // Lines are drawings, not controls. Throws NoSuchControl.
    std::size_t position_of(std::string_view name, int index) const;
    // The same for a ComboBox; throws NoSuchControl for any other kind.
    std::size_t position_of_combo(std::string_view name, int index) const;

private:
    WindowDescription window_;
    PlannedFrame frame_;
    std::vector<PlannedControl> controls_;
};

// `Label3(7)`, or `Combo1` outside a control array.
std::string control_display_name(std::string_view name, int index);

}  // namespace rivaroz::ui
