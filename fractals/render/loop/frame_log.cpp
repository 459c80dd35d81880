#include "frame_log.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace fractals {

namespace {

void append_number(std::string& line, double value)
{
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    line += ' ';
    line.append(text, end);
}

}  // namespace

std::unique_ptr<FrameLog> FrameLog::from_environment()
{
    const char* path = std::getenv("RIVAROZ_FRAME_LOG");
    if (path == nullptr || *path == '\0') return nullptr;
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) return nullptr;
    return std::make_unique<FrameLog>(file);
}

FrameLog::~FrameLog()
{
    std::fclose(file_);
}

void FrameLog::frame(double ms, int scene, int width, int height, int target_width,
                     int target_height, int samples, double seconds,
                     const std::optional<OrbitView>& view, State state)
{
    const char* name = state == State::kMoving  ? "moving"
                       : state == State::kStill ? "still"
                                                : "finished";
    // One write a line, flushed at once: a reader polling the file never sees
    // half a line of a frame that is already on the screen.
    std::string camera = " at";
    append_number(camera, seconds);
    if (view) {
        camera += " view";
        for (const float value : {view->azimuth, view->elevation, view->distance, view->target.x,
                                  view->target.y, view->target.z})
            append_number(camera, value);
    }
    std::fprintf(file_, "frame %.1f scene %d %dx%d of %dx%d samples %d%s %s\n", ms, scene, width,
                 height, target_width, target_height, samples, camera.c_str(), name);
    std::fflush(file_);
}

}  // namespace fractals
