#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "app/native_window.h"
#include "ui/realisation_plan.h"

namespace rivaroz::qt {

class ClientArea;

using ClickReport = std::function<void(app::ControlRef)>;

// Creates the planned controls on `client_area`, stacks them, sets the tab
// order and focuses the first in it. A Click is passed to `report` for as
// long as `owner` lives. Returns the widgets by plan position; a Line is
// drawn on its container and has none.
std::vector<QWidget*> build_controls(const ui::RealisationPlan& plan, ClientArea& client_area,
                                     QObject& owner, const ClickReport& report);

}  // namespace rivaroz::qt
