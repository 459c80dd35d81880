#include "picture_saver.h"

#include <new>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "renderer.h"
#include "still_picture.h"
#include "thread_priority.h"

namespace fractals {

namespace {

class WriteThrough : public PictureTarget {
public:
    explicit WriteThrough(PictureSaver::Write write) : write_(std::move(write)) {}
    std::optional<std::string> write(const std::vector<std::uint32_t>& pixels,
                                     PictureSize size) override
    {
        return write_(pixels, size);
    }

private:
    PictureSaver::Write write_;
};

// The saving thread's memory back to the system once it is gone: glibc keeps
// what a thread's arena held, unless trimmed, for the program's whole life.
void give_back_free_memory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// glibc raises its threshold for mapping a block of its own each time such a
// block is freed, after which a picture's buffers come from heaps that are
// never given back whole; a fixed threshold keeps every large buffer its own
// mapping, returned to the system as it is freed.
void map_large_buffers_apart()
{
#if defined(__GLIBC__)
    static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)once;
#endif
}

}  // namespace

std::optional<std::string> PictureTarget::write_rows(const std::uint32_t* pixels, int first_row,
                                                     int rows, PictureSize size)
{
    // Asked only of targets that take rows; the others get the whole picture.
    (void)pixels;
    (void)first_row;
    (void)rows;
    (void)size;
    return std::string("este archivo no se puede escribir por bandas.");
}

std::string out_of_memory_text(PictureSize size)
{
    return "no hay memoria suficiente para una imagen de " + std::to_string(size.width) + " × " +
           std::to_string(size.height) + ".";
}

PictureSaver::~PictureSaver()
{
    abandon();
}

void PictureSaver::start(const FrameLoop::Moment& moment, PictureSize size, Write write,
                         Progress progress, Done done)
{
    start(moment, size, std::make_unique<WriteThrough>(std::move(write)), std::move(progress),
          std::move(done));
}

void PictureSaver::start(const FrameLoop::Moment& moment, PictureSize size,
                         std::unique_ptr<PictureTarget> target, Progress progress, Done done)
{
    if (busy()) return;
    map_large_buffers_apart();
    abandon_ = false;
    failure_.reset();
    thread_ = std::thread([this, moment, size, target = std::move(target),
                           progress = std::move(progress), done = std::move(done)]() mutable {
        lower_this_thread_priority();  // the window's own frames come first
        try {
            const OrbitView* view = moment.view ? &*moment.view : nullptr;
            int shown = -1;
            const auto show = [&](double share) {
                const int percent = static_cast<int>(share * 100.0 + 0.5);
                if (percent != shown) progress(percent);
                shown = percent;
            };
            if (target->takes_rows()) {
                Renderer renderer(0, gpu_);
                const bool drawn = render_still_picture_in_bands(
                    renderer, moment.scene, moment.seconds, view, size.width, size.height,
                    still_band_rows(size.height), show,
                    [&](const std::uint32_t* pixels, int first_row, int rows) {
                        failure_ = target->write_rows(pixels, first_row, rows, size);
                        return !failure_;
                    },
                    &abandon_);
                if (!drawn && !failure_) return;  // abandoned; the target takes its file away
            } else {
                std::vector<std::uint32_t> pixels;
                {
                    Renderer renderer(0, gpu_);  // its buffers go before the file is encoded
                    pixels = render_still_picture(renderer, moment.scene, moment.seconds, view,
                                                  size.width, size.height, show, &abandon_);
                }
                if (pixels.empty()) return;  // abandoned; the target takes its file away
                failure_ = target->write(pixels, size);
            }
        } catch (const std::bad_alloc&) {
            failure_ = out_of_memory_text(size);
        } catch (const std::length_error&) {
            failure_ = out_of_memory_text(size);
        }
        target.reset();
        done();
    });
}

std::optional<std::string> PictureSaver::finish()
{
    if (thread_.joinable()) thread_.join();
    give_back_free_memory();
    return failure_;
}

void PictureSaver::abandon()
{
    abandon_ = true;
    if (thread_.joinable()) {
        thread_.join();
        give_back_free_memory();
    }
}

}  // namespace fractals
