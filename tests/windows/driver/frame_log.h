#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace rivaroz::wine_test {

// The log a fractal program writes a line to for every frame it hands to its
// window (RIVAROZ_FRAME_LOG), followed as the program appends to it, so that
// the checks wait for a picture, or count pictures, instead of for a time:
//   frame <ms> scene <n> <w>x<h> of <W>x<H> samples <s> at <seconds> [view ...] <state>
// A mark is a count of frames.
class FrameLog {
public:
    using Clock = std::chrono::steady_clock;

    // A log of this name in the temporary folder, emptied (made if need be)
    // and named in this process's environment, so that the programs it
    // starts write to it.
    explicit FrameLog(const std::wstring& name);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool opened() const { return file_ != INVALID_HANDLE_VALUE; }
    // Reads what was appended since; returns how many new frames it names.
    // The questions below read first.
    int poll();

    // The frame lines so far, without their line ends, and when each was seen.
    const std::vector<std::string>& lines();
    const std::vector<Clock::time_point>& frames() const { return seen_; }
    std::size_t mark() { return lines().size(); }
    std::string last_frame();
    bool last_frame_ends_with(const std::string& word);
    // How many frames after the mark end in this state ("finished", "moving").
    std::size_t count_since(std::size_t mark, const char* state);
    bool logged_since(std::size_t mark, const char* state) { return count_since(mark, state) > 0; }

private:
    std::wstring path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string partial_;
    std::vector<std::string> lines_;
    std::vector<Clock::time_point> seen_;
};

}  // namespace rivaroz::wine_test
