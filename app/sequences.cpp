/*
 * Shows Form4, discards Form1 and then ends the application, so Form4 never takes a user event.
 */
#include "app/sequences.h"

#include "app/window_registry.h"

namespace rivaroz::app {

void run_exit_sequence(WindowRegistry& registry) {
    registry.show_window("Form4");
    registry.unload_window("Form1");
    registry.end_application();
}

}  // namespace rivaroz::app
