#include "app/run.h"

namespace rivaroz::app {

int run_application(Backend& backend, WindowRegistry::FormFactory make_form) {
    WindowRegistry registry(backend, std::move(make_form));
    registry.start();
    if (registry.has_ended()) return 0;
    return backend.run_event_loop();
}

}  // namespace rivaroz::app
