#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame_loop.h"
#include "picture_sizes.h"

namespace fractals {

// Draws a picture to keep on a thread of its own, below the window's
// priority, and hands it to the window layer's writer; one at a time.
class PictureSaver {
public:
    // Writes the picture (a PNG, by the toolkit's means); the reason in
    // Spanish, UTF-8, when it could not.
    using Write = std::function<std::optional<std::string>(const std::vector<std::uint32_t>& pixels,
                                                           PictureSize size)>;
    // Both called on the saving thread: the share drawn, in percent, and the
    // end, after which finish() has the outcome.
    using Progress = std::function<void(int percent)>;
    using Done = std::function<void()>;

    PictureSaver() = default;
    ~PictureSaver();
    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;

    bool busy() const { return thread_.joinable(); }
    // Does nothing while busy.
    void start(const FrameLoop::Moment& moment, PictureSize size, Write write, Progress progress,
               Done done);
    // Once told it is done: waits for the thread; the reason if writing failed.
    std::optional<std::string> finish();
    // Gives up a picture being drawn (nothing is written nor reported) and waits.
    void abandon();

private:
    std::thread thread_;
    std::atomic<bool> abandon_{false};
    std::optional<std::string> failure_;
};

}  // namespace fractals
