/*
 * Formats one line per frame handed to the window and appends it to the file named by
 * RIVAROZ_FRAME_LOG; with no file named, no log is made.
 */
#include "frame_log.h"

#include <string>

namespace fractals {

std::unique_ptr<FrameLog> FrameLog::from_environment()
{
    std::FILE* file = LogFile::open_named_by("RIVAROZ_FRAME_LOG");
    return file != nullptr ? std::make_unique<FrameLog>(file) : nullptr;
}

void FrameLog::frame(double ms, int scene, int width, int height, int target_width,
                     int target_height, int samples, double seconds,
                     const std::optional<OrbitView>& view, State state)
{
    // Any state other than moving or still is written as "finished".
    const char* name = state == State::kMoving  ? "moving"
                       : state == State::kStill ? "still"
                                                : "finished";
    std::string line = "frame";
    append_fixed(line, ms, 1);
    line += " scene " + std::to_string(scene) + ' ' + std::to_string(width) + 'x' +
            std::to_string(height) + " of " + std::to_string(target_width) + 'x' +
            std::to_string(target_height) + " samples " + std::to_string(samples) + " at";
    // Animation seconds get six decimals, so moments a microsecond apart are told apart.
    append_fixed(line, seconds, 6);
    // The view is written only when there is a user camera, in the header's order: azimuth,
    // elevation, distance, then target x, y, z.
    if (view) {
        line += " view";
        for (const float value : {view->azimuth, view->elevation, view->distance, view->target.x,
                                  view->target.y, view->target.z})
            append_fixed(line, value, 6);
    }
    line += ' ';
    line += name;
    line += '\n';
    file_.write(line);
}

}  // namespace fractals
