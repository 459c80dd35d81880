#pragma once

// What a window was seen doing after a gesture of the explorer table, and
// whether that is the gesture's effect and nothing else. Toolkit-neutral and
// free of any test framework: the unit tests, the end-to-end script's helper
// and the driver under Wine judge alike.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explorer_cases.h"
#include "orbit_view.h"

namespace fractals::testing {

// Fractal Kortiva: where every case of the table starts.
inline constexpr int kExplorerStartScene = 5;

struct ExplorerObserved {
    std::string title;
    int scene = 0;
    bool closed = false;
    bool full_screen = false;
    bool menu_shown = false;
    bool paused = false;
    bool camera_held = false;
    OrbitView before, after;  // the camera before and after the gesture
};

// How `seen` differs from `effect` done on scene `from`; empty when it is
// that effect and nothing else.
std::vector<std::string> effect_failures(ExplorerEffect effect, const ExplorerObserved& seen,
                                         int from = kExplorerStartScene);

// One line of a frame log (RIVAROZ_FRAME_LOG), read.
struct LoggedFrame {
    int scene = 0;
    double seconds = 0;
    std::optional<OrbitView> view;  // the user's camera
    std::string state;              // moving, still or finished
};
std::optional<LoggedFrame> read_frame_line(std::string_view line);

// What the last frame a program logged tells of its camera and pause.
void observe_frame(const LoggedFrame& frame, ExplorerObserved& seen);

// The table's names in plain text, for scripts: "letter-key", "next-fractal".
std::string_view gesture_name(ExplorerGesture gesture);
std::string_view effect_name(ExplorerEffect effect);
std::optional<ExplorerGesture> gesture_named(std::string_view name);
std::optional<ExplorerEffect> effect_named(std::string_view name);

}  // namespace fractals::testing
