#pragma once

namespace rivaroz::app {

class WindowRegistry;

// The farewell window is shown and the program ends at once, without waiting
// for the farewell to be painted or clicked.
void run_exit_sequence(WindowRegistry& registry);

}  // namespace rivaroz::app
