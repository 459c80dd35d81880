#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace rivaroz::wine_test {

// Follows a fractal program's frame log (RIVAROZ_FRAME_LOG) as the program
// appends to it: when each new "frame" line was seen, and the last one.
class FrameLogWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Empties the file (making it if need be) and follows it from there.
    explicit FrameLogWatch(std::wstring path);
    ~FrameLogWatch();
    FrameLogWatch(const FrameLogWatch&) = delete;
    FrameLogWatch& operator=(const FrameLogWatch&) = delete;

    bool opened() const { return file_ != INVALID_HANDLE_VALUE; }
    const std::wstring& path() const { return path_; }
    // Reads what was appended since; returns how many new frames it names.
    int poll();
    // When each frame was seen, oldest first.
    const std::vector<Clock::time_point>& frames() const { return frames_; }
    const std::string& last_frame() const { return last_frame_; }
    bool last_frame_ends_with(const std::string& word) const;

private:
    std::wstring path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string partial_;
    std::string last_frame_;
    std::vector<Clock::time_point> frames_;
};

}  // namespace rivaroz::wine_test
