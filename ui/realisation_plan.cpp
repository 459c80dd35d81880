/*
 * Turns a WindowDescription into pixel geometry and creation order. Planner checks the control
 * names, adds every Frame before any control it holds, then the remaining controls as listed.
 * While adding, it converts twips to pixels, resolves fonts and records each control's container
 * as a plan position. Once all are added, it ranks stacking and tab order. RealisationPlan keeps
 * the frame and the planned controls, and derives its order queries and name lookups from those
 * ranks and positions.
 */
#include "ui/realisation_plan.h"

#include <algorithm>

namespace rivaroz::ui {

namespace {

// Frames are windowed but take no focus; only these two kinds take part in tab order.
bool takes_focus(ControlKind kind)
{
    return kind == ControlKind::kComboBox || kind == ControlKind::kCommandButton;
}

// Single use: plan() moves its result out, so each Planner is made for one call.
class Planner {
public:
    Planner(const WindowDescription& window, double logical_dpi)
        : window_(window), dpi_(logical_dpi)
    {}

    std::vector<PlannedControl> plan()
    {
        // The order of these steps matters: containers are recorded as plan positions, so every
        // Frame must be planned before anything inside it can be added.
        check_names();
        place_frames();
        for (std::size_t listed = 0; listed < window_.controls.size(); ++listed) {
            if (window_.controls[listed].kind != ControlKind::kFrame)
                add(listed, container_of(window_.controls[listed]));
        }
        rank_stacking();
        rank_tabs();
        return std::move(planned_);
    }

private:
    // Produces messages such as "Main: Label3(7) is listed twice".
    [[noreturn]] void reject(const ControlDescription& control, std::string_view reason) const
    {
        throw BadDescription(std::string(window_.name) + ": " +
                             control_display_name(control.name, control.index) + " " +
                             std::string(reason));
    }

    void check_names() const
    {
        const auto controls = window_.controls;
        // Controls may share a name if their indices differ, as in a control array; only an
        // identical name and index pair is rejected.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].name.empty()) {
                throw BadDescription(std::string(window_.name) + ": control " + std::to_string(i) +
                                     " has no name");
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (controls[j].name == controls[i].name &&
                    controls[j].index == controls[i].index) {
                    reject(controls[i], "is listed twice");
                }
            }
        }
    }

    // Frames in listed order, except that a Frame inside another comes after it.
    void place_frames()
    {
        std::vector<std::size_t> waiting;
        for (std::size_t listed = 0; listed < window_.controls.size(); ++listed) {
            if (window_.controls[listed].kind == ControlKind::kFrame) waiting.push_back(listed);
        }
        while (!waiting.empty()) {
            // Picks the first waiting Frame whose container is the window or is already planned.
            // For example, if Frame A lies in Frame B and A is listed first, B is added on the
            // first pass and A on the next.
            const auto ready = std::ranges::find_if(waiting, [&](std::size_t listed) {
                const ControlDescription& frame = window_.controls[listed];
                return frame.container.empty() || find_planned_frame(frame.container) != kInWindow;
            });
            if (ready == waiting.end()) {
                // Each waits for another: either a container is no Frame, or
                // the frames hold each other.
                for (const std::size_t each : waiting) container_of(window_.controls[each]);
                reject(window_.controls[waiting.front()],
                       "lies inside itself through its containers");
            }
            const std::size_t listed = *ready;
            waiting.erase(ready);
            add(listed, container_of(window_.controls[listed]));
        }
    }

    // Only an unindexed Frame can be a container. kInWindow here also means "not planned yet",
    // which callers tell apart by planning order.
    std::size_t find_planned_frame(std::string_view name) const
    {
        for (std::size_t position = 0; position < planned_.size(); ++position) {
            const ControlDescription& each = *planned_[position].description;
            if (each.kind == ControlKind::kFrame && each.name == name && each.index == kNoIndex)
                return position;
        }
        return kInWindow;
    }

    // Only valid once every Frame that could hold `control` is planned.
    std::size_t container_of(const ControlDescription& control) const
    {
        if (control.container.empty()) return kInWindow;
        const auto listed =
            std::ranges::find_if(window_.controls, [&](const ControlDescription& each) {
                return each.name == control.container && each.index == kNoIndex;
            });
        if (listed == window_.controls.end()) {
            reject(control, "names container " + std::string(control.container) +
                                ", which the window lacks");
        }
        if (listed->kind != ControlKind::kFrame) {
            reject(control,
                   "names container " + std::string(control.container) + ", which is no Frame");
        }
        return find_planned_frame(control.container);
    }

    // For example, 1440 twips at 96 dpi gives 96 pixels, and 15 twips gives 1.
    int px(int twips) const { return twips_to_pixels(twips, dpi_); }

    void add(std::size_t listed, std::size_t container)
    {
        const ControlDescription& control = window_.controls[listed];
        PlannedControl planned{
            .description = &control, .listed_position = listed, .container = container};
        if (control.kind == ControlKind::kLine) {
            planned.ends = {px(control.ends.x1), px(control.ends.y1), px(control.ends.x2),
                            px(control.ends.y2)};
        } else {
            planned.bounds = {px(control.bounds.left), px(control.bounds.top),
                              px(control.bounds.width), px(control.bounds.height)};
        }
        // The font is resolved in this order: the control's own, then the window's, then
        // kDefaultControlFont.
        planned.font = control.font   ? *control.font
                       : window_.font ? *window_.font
                                      : kDefaultControlFont;
        planned.takes_focus = takes_focus(control.kind);
        planned.pick_only = control.kind == ControlKind::kComboBox;
        planned_.push_back(planned);
    }

    // Within each container: the windowed controls as listed, then the
    // labels and lines as listed.
    void rank_stacking()
    {
        // Each control's rank is the number of siblings above it: windowed ones come above labels
        // and lines, and ties go to the earlier listed. For a container listing Label, Button,
        // Frame, the ranks are Button 0, Frame 1, Label 2. Ranks restart at 0 in each container.
        for (PlannedControl& planned : planned_) {
            int above = 0;
            for (const PlannedControl& other : planned_) {
                if (other.container != planned.container || &other == &planned) continue;
                const bool other_windowed = other.is_windowed();
                if (other_windowed != planned.is_windowed()
                        ? other_windowed
                        : other.listed_position < planned.listed_position) {
                    ++above;
                }
            }
            planned.stacking_rank = above;
        }
    }

    void rank_tabs()
    {
        std::vector<PlannedControl*> focusable;
        for (PlannedControl& planned : planned_) {
            if (planned.takes_focus) focusable.push_back(&planned);
        }
        // Ties in tab_index go to the earlier listed control. Ranks run from 0 across the whole
        // window, not per container.
        std::ranges::stable_sort(focusable, {}, [](const PlannedControl* planned) {
            return std::pair{planned->description->tab_index, planned->listed_position};
        });
        for (std::size_t rank = 0; rank < focusable.size(); ++rank)
            focusable[rank]->tab_rank = static_cast<int>(rank);
    }

    const WindowDescription& window_;
    double dpi_;
    std::vector<PlannedControl> planned_;
};

}  // namespace

// The flags cascade: a kNone border removes the title bar, which removes the control box, which
// removes both size boxes. Only kSizable is resizable.
PlannedFrame plan_frame(const WindowDescription& description, double logical_dpi)
{
    const auto px = [&](int twips) { return twips_to_pixels(twips, logical_dpi); };
    const Rect& client = description.client;
    PlannedFrame frame{
        .client = {px(client.left), px(client.top), px(client.width), px(client.height)}};
    frame.title_bar = description.border_style != BorderStyle::kNone;
    frame.resizable = description.border_style == BorderStyle::kSizable;
    frame.control_box = frame.title_bar && description.control_box;
    frame.minimise_box = frame.control_box && description.min_button;
    frame.maximise_box = frame.control_box && description.max_button;
    return frame;
}

std::string control_display_name(std::string_view name, int index)
{
    std::string shown(name);
    if (index != kNoIndex) shown.append("(").append(std::to_string(index)).append(")");
    return shown;
}

// Planner's BadDescription passes straight out of the constructor.
RealisationPlan::RealisationPlan(const WindowDescription& description, double logical_dpi)
    : window_(description),
      frame_(plan_frame(description, logical_dpi)),
      controls_(Planner(description, logical_dpi).plan())
{}

std::vector<std::size_t> RealisationPlan::stacking_order() const
{
    std::vector<std::size_t> order(controls_.size());
    for (std::size_t position = 0; position < order.size(); ++position) order[position] = position;
    // Because ranks restart in each container, controls of different containers with equal rank
    // keep plan position order among themselves.
    std::ranges::stable_sort(
        order, {}, [&](std::size_t position) { return controls_[position].stacking_rank; });
    return order;
}

std::vector<std::size_t> RealisationPlan::tab_order() const
{
    std::vector<std::size_t> order;
    for (std::size_t position = 0; position < controls_.size(); ++position) {
        if (controls_[position].takes_focus) order.push_back(position);
    }
    std::ranges::sort(order, {},
                      [&](std::size_t position) { return controls_[position].tab_rank; });
    return order;
}

// Example: with order [3, 5, 7] and from = 5, it tries 7, then 3, then 5. Backwards, the order is
// [7, 5, 3], so it tries 3 first. An empty order returns kInWindow.
std::size_t RealisationPlan::next_in_tab_order(
    std::size_t from, bool backwards, const std::function<bool(std::size_t)>& can_focus) const
{
    std::vector<std::size_t> order = tab_order();
    if (backwards) std::ranges::reverse(order);
    // Start just after `from`, or at the first when it takes no part.
    const auto at = std::ranges::find(order, from);
    const std::size_t start =
        at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const std::size_t position = order[(start + step) % order.size()];
        if (can_focus(position)) return position;
    }
    return kInWindow;
}

// Returns the first non-Line match in plan position order.
std::size_t RealisationPlan::position_of(std::string_view name, int index) const
{
    for (std::size_t position = 0; position < controls_.size(); ++position) {
        const ControlDescription& each = *controls_[position].description;
        if (each.kind != ControlKind::kLine && each.name == name && each.index == index)
            return position;
    }
    throw NoSuchControl(std::string(window_.name) + " has no control " +
                        control_display_name(name, index));
}

std::size_t RealisationPlan::position_of_combo(std::string_view name, int index) const
{
    const std::size_t position = position_of(name, index);
    if (controls_[position].kind() != ControlKind::kComboBox) {
        throw NoSuchControl(std::string(window_.name) + ": " + control_display_name(name, index) +
                            " is not a combo box");
    }
    return position;
}

}  // namespace rivaroz::ui
