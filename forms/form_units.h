#pragma once

#include "app/handlers.h"

// The program's windows, one unit each: its description and the function that
// attaches its handlers. form_table.cpp gathers them.
namespace rivaroz::forms {

// The main window: a strip of title bar and menu bar in the top-left corner.
extern const ui::WindowDescription kForm1;
void attach_form1_handlers(app::HandlerTable& handlers);

// The credits card: the emblem with the credits over it, closed by its one
// button.
extern const ui::WindowDescription kForm2;
void attach_form2_handlers(app::HandlerTable& handlers);

// The splash picture shown at start-up; a click on it brings the menu strip
// forward. It stays loaded, hidden, until the program ends.
extern const ui::WindowDescription kForm3;
void attach_form3_handlers(app::HandlerTable& handlers);

// The farewell picture, shown by the exit sequence; it has no handlers.
extern const ui::WindowDescription kForm4;

// The help window: a topic selector over five stacked panels.
extern const ui::WindowDescription kForm5;
void attach_form5_handlers(app::HandlerTable& handlers);

}  // namespace rivaroz::forms
