#pragma once

#include <optional>

#include "explorer_window.h"

class QWidget;

namespace fractals {

// Qt's save dialog, titled "Guardar imagen", in the user's Pictures folder
// (the home folder without one) with the offered name and file types; a name
// typed without a suffix gets ".png". Nothing when the user cancels.
std::optional<ChosenPicture> ask_where_to_save(QWidget* owner, const SaveOffer& offer);

// Leaving while a picture is being saved: wait for it, leave without it or stay.
LeaveAnswer ask_leave_while_saving(QWidget* owner);

}  // namespace fractals
