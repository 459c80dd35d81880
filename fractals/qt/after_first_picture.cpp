#include "after_first_picture.h"

#include <QEvent>
#include <QObject>

#include "fractal_window.h"

namespace fractals {

namespace {

bool has_picture(FractalWindow& window)
{
    bool drawn = false;
    if (FrameLoop* loop = window.loop())
        loop->with_front_frame([&](const Frame& frame) { drawn = !frame.pixels.empty(); });
    return drawn;
}

// Watches the window's paints; the one that paints a picture is followed,
// once it is done, by the task.
class FirstPictureWatch final : public QObject {
public:
    FirstPictureWatch(FractalWindow& window, std::function<void()> task)
        : QObject(&window), window_(window), task_(std::move(task))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint && has_picture(window_)) {
            window_.removeEventFilter(this);
            // Queued: runs after this paint has reached the screen.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::function<void()> task = std::move(task_);
                    deleteLater();
                    task();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    FractalWindow& window_;
    std::function<void()> task_;
};

}  // namespace

void after_first_picture(FractalWindow& window, std::function<void()> task)
{
    new FirstPictureWatch(window, std::move(task));
}

}  // namespace fractals
