#pragma once

#include <optional>
#include <string>

class QWidget;

namespace fractals {

// Qt's open dialog, titled "Abrir vista", in the user's Pictures folder (the
// home folder without one), showing PNG files. The path in UTF-8; nothing
// when the user cancels.
std::optional<std::string> ask_which_view_to_open(QWidget* owner);

}  // namespace fractals
