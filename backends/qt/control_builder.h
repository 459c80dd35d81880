#pragma once

#include <QWidget>
#include <map>
#include <string>
#include <utility>

namespace rivaroz::qt {

class FormWindow;

using ControlMap = std::map<std::pair<std::string, int>, QWidget*>;

// Creates the window's controls from its description, wires their Click to
// the window, stacks them and sets the tab order. Lines become drawings on
// their container and have no entry in the map.
ControlMap build_controls(FormWindow& window);

}  // namespace rivaroz::qt
