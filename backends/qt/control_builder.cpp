/*
 * Turns a realisation plan into Qt widgets. It walks the planned controls in plan order and
 * creates each one on the client area or on the frame that contains it. A Line becomes a line
 * drawn on its container's surface instead of a widget. Clicks from combo boxes and command
 * buttons are connected with `owner` as the context, so they stop arriving once it is destroyed.
 * After all are built, the widgets are restacked and chained into the tab order.
 */
#include "backends/qt/control_builder.h"

#include <QPushButton>

#include "backends/qt/controls.h"
#include "backends/qt/fonts.h"
#include "backends/qt/surface.h"
#include "backends/qt/text.h"

namespace rivaroz::qt {

namespace {

using ui::ControlKind;
using ui::PlannedControl;

QRect to_qrect(const ui::Rect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

// Only a kind's widget class and its Click are the toolkit's; everything
// else comes from the plan.
QWidget* create_widget(const PlannedControl& planned, QWidget& parent, QObject& owner,
                       const ClickReport& report)
{
    const app::ControlRef ref{planned.description->name, planned.description->index};
    const QString caption = to_qstring(planned.description->caption);
    switch (planned.kind()) {
    case ControlKind::kLabel:
        return new MnemonicLabel(caption, planned.description->transparent, &parent);
    case ControlKind::kFrame: return new FrameBox(caption, &parent);
    case ControlKind::kComboBox: {
        auto* combo = new PickComboBox(planned.pick_only, &parent);
        // The connection copies `report` and `ref`, so the click names this control even after the
        // loop has moved on.
        QObject::connect(combo, &PickComboBox::picked, &owner, [report, ref] { report(ref); });
        return combo;
    }
    case ControlKind::kCommandButton: {
        auto* button = new QPushButton(caption, &parent);
        QObject::connect(button, &QPushButton::clicked, &owner, [report, ref] { report(ref); });
        return button;
    }
    case ControlKind::kLine: break;
    }
    // Reached only for a Line, which build_controls handles before it gets here.
    return nullptr;
}

}  // namespace

std::vector<QWidget*> build_controls(const ui::RealisationPlan& plan, ClientArea& client_area,
                                     QObject& owner, const ClickReport& report)
{
    const auto& controls = plan.controls();
    std::vector<QWidget*> built(controls.size(), nullptr);
    for (std::size_t position = 0; position < controls.size(); ++position) {
        const PlannedControl& planned = controls[position];
        // A container is the plan position of a widget that must already be built, so the plan
        // lists each container before its contents; a Line inside a container assumes that
        // container is a FrameBox.
        QWidget& parent = planned.container == ui::kInWindow ? static_cast<QWidget&>(client_area)
                                                             : *built[planned.container];
        if (planned.kind() == ControlKind::kLine) {
            SurfaceDrawing& drawing = planned.container == ui::kInWindow
                                          ? client_area.drawing()
                                          : static_cast<FrameBox&>(parent).drawing();
            drawing.add_line(
                QLine(planned.ends.x1, planned.ends.y1, planned.ends.x2, planned.ends.y2));
            continue;
        }
        QWidget* widget = create_widget(planned, parent, owner, report);
        // The object name is the control's display name, which the window's error messages quote.
        widget->setObjectName(to_qstring(
            ui::control_display_name(planned.description->name, planned.description->index)));
        widget->setFont(resolve_font(planned.font));
        widget->setGeometry(to_qrect(planned.bounds));
        // Controls the plan marks as not taking focus are also skipped by Tab.
        if (!planned.takes_focus) widget->setFocusPolicy(Qt::NoFocus);
        built[position] = widget;
    }
    // Raising each from the lowest to the uppermost leaves them in stacking
    // order within every container.
    const std::vector<std::size_t> stacking = plan.stacking_order();
    // raise() puts a widget on top, so walking backwards raises the lowest first. For example,
    // stacking [2, 0, 1] raises 1, then 0, then 2, leaving 2 uppermost.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        // Lines have no widget and are skipped.
        if (built[*it]) built[*it]->raise();
    }
    const std::vector<std::size_t> tabs = plan.tab_order();
    // Consecutive pairs are chained: tabs [3, 1, 4] gives 3 then 1, and 1 then 4.
    for (std::size_t i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(built[tabs[i - 1]], built[tabs[i]]);
    if (!tabs.empty()) built[tabs.front()]->setFocus();
    return built;
}

}  // namespace rivaroz::qt
