#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame_loop.h"
#include "picture_sizes.h"

namespace fractals {

// The file a picture goes to, by the toolkit's means: made before the picture
// is drawn, so that a place that cannot be written is known at once, and gone
// without a trace unless the picture was written.
class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    // Writes the picture and puts the file in its place; the reason in
    // Spanish, UTF-8, when it could not.
    virtual std::optional<std::string> write(const std::vector<std::uint32_t>& pixels,
                                             PictureSize size) = 0;
    // A target that takes the picture a band of rows at a time, top first,
    // spares the memory of the whole picture.
    virtual bool takes_rows() const { return false; }
    // The rows [first_row, first_row + rows), `size.width` pixels each; the
    // file is put in its place with the last row. The reason as write's.
    virtual std::optional<std::string> write_rows(const std::uint32_t* pixels, int first_row,
                                                  int rows, PictureSize size);
};

// Draws a picture to keep on a thread of its own, below the window's
// priority, and hands it to the window layer's writer; one at a time. The
// thread and all the memory it took are given back once it is done.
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

    // Draws on `gpu` when it is ready, else on the CPU.
    explicit PictureSaver(std::shared_ptr<GpuPath> gpu = nullptr) : gpu_(std::move(gpu)) {}
    ~PictureSaver();
    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;

    bool busy() const { return thread_.joinable(); }
    // Does nothing while busy. A picture too large for the memory there is
    // fails with that reason and writes nothing.
    void start(const FrameLoop::Moment& moment, PictureSize size,
               std::unique_ptr<PictureTarget> target, Progress progress, Done done);
    void start(const FrameLoop::Moment& moment, PictureSize size, Write write, Progress progress,
               Done done);
    // Once told it is done: waits for the thread; the reason if writing failed.
    std::optional<std::string> finish();
    // Gives up a picture being drawn (nothing is written nor reported) and waits.
    void abandon();

private:
    const std::shared_ptr<GpuPath> gpu_;
    std::thread thread_;
    std::atomic<bool> abandon_{false};
    std::optional<std::string> failure_;
};

// "no hay memoria suficiente para una imagen de 8000 × 6000."
std::string out_of_memory_text(PictureSize size);

}  // namespace fractals
