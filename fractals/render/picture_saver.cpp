/*
 * Renders one still picture on a background thread and hands its pixels to the caller's writer.
 * The thread reports progress, writes, then calls done. finish() joins the thread and returns the
 * writer's failure text. abandon() raises the atomic flag the renderer polls, then joins. The
 * thread stays joinable after done until one of those two runs, so start() refuses a new picture
 * meanwhile.
 */
#include "picture_saver.h"

#include "renderer.h"
#include "still_picture.h"
#include "thread_priority.h"

namespace fractals {

PictureSaver::~PictureSaver()
{
    abandon();
}

void PictureSaver::start(const FrameLoop::Moment& moment, PictureSize size, Write write,
                         Progress progress, Done done)
{
    if (busy()) return;
    abandon_ = false;
    failure_.reset();
    thread_ = std::thread([this, moment, size, write = std::move(write),
                           progress = std::move(progress), done = std::move(done)] {
        lower_this_thread_priority();  // the window's own frames come first
        std::vector<std::uint32_t> pixels;
        {
            Renderer renderer;  // its buffers go before the file is encoded
            int shown = -1;
            pixels = render_still_picture(
                renderer, moment.scene, moment.seconds, moment.view ? &*moment.view : nullptr,
                size.width, size.height,
                [&](double share) {
                    // Rounded to the nearest percent, and reported only when that changes: shares
                    // 0.004 and 0.006 give 0 and then 1.
                    const int percent = static_cast<int>(share * 100.0 + 0.5);
                    if (percent != shown) progress(percent);
                    shown = percent;
                },
                &abandon_);
        }
        if (pixels.empty()) return;  // abandoned
        failure_ = write(pixels, size);
        done();
    });
}

std::optional<std::string> PictureSaver::finish()
{
    if (thread_.joinable()) thread_.join();
    return failure_;
}

void PictureSaver::abandon()
{
    abandon_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace fractals
