#include "frame_log.h"

#include <cstdlib>

namespace fractals {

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
                     int target_height, int samples, State state)
{
    const char* name = state == State::kMoving  ? "moving"
                       : state == State::kStill ? "still"
                                                : "finished";
    // One write a line, flushed at once: a reader polling the file never sees
    // half a line of a frame that is already on the screen.
    std::fprintf(file_, "frame %.1f scene %d %dx%d of %dx%d samples %d %s\n", ms, scene, width,
                 height, target_width, target_height, samples, name);
    std::fflush(file_);
}

}  // namespace fractals
