// Drags the mouse through XTest at a set rate of motion events, as a hand on
// a mouse of that report rate would, and watches a program's frame log
// (RIVAROZ_FRAME_LOG) meanwhile: how many new pictures the drag brought, and
// the longest time without one.
//
//   drag_at_rate --from X Y --by DX DY --rate EVENTS_PER_S --seconds S
//                [--button 1|3] [--log FILE]
//
// Prints: moves N pictures P longest_gap_ms G first_picture_ms F
// Every move changes the pointer's position (a one-pixel zigzag across the
// path where the path alone would not move it), or X would send no event.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int from_x = -1, from_y = -1;
    int by_x = 300, by_y = 0;
    double rate = 125.0;
    double seconds = 2.0;
    unsigned button = 1;
    std::string log;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](int ahead) { return i + ahead < argc ? argv[i + ahead] : nullptr; };
        if (arg == "--from" && value(2)) {
            options.from_x = std::atoi(value(1));
            options.from_y = std::atoi(value(2));
            i += 2;
        } else if (arg == "--by" && value(2)) {
            options.by_x = std::atoi(value(1));
            options.by_y = std::atoi(value(2));
            i += 2;
        } else if (arg == "--rate" && value(1)) {
            options.rate = std::atof(value(1));
            ++i;
        } else if (arg == "--seconds" && value(1)) {
            options.seconds = std::atof(value(1));
            ++i;
        } else if (arg == "--button" && value(1)) {
            options.button = static_cast<unsigned>(std::atoi(value(1)));
            ++i;
        } else if (arg == "--log" && value(1)) {
            options.log = value(1);
            ++i;
        } else {
            return false;
        }
    }
    return options.from_x >= 0 && options.from_y >= 0 && options.rate > 0 && options.seconds > 0;
}

// Notes when each new line of the frame log appears. It wakes only when the
// log is written (inotify): a watcher polling every fraction of a millisecond
// would keep a core from ever looking idle, and the scheduler then leaves a
// render thread it preempted waiting rather than move it to that core.
class LogWatch {
public:
    explicit LogWatch(const std::string& path)
        : file_(path), notify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (notify_ >= 0) inotify_add_watch(notify_, path.c_str(), IN_MODIFY);
        file_.seekg(0, std::ios::end);
        thread_ = std::thread([this] { watch(); });
    }
    ~LogWatch()
    {
        stop_ = true;
        thread_.join();
        if (notify_ >= 0) close(notify_);
    }
    std::vector<Clock::time_point> frames() const
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    void watch()
    {
        std::string partial;
        while (!stop_) {
            char buffer[4096];
            file_.clear();
            file_.read(buffer, sizeof buffer);
            const std::streamsize got = file_.gcount();
            if (got == 0) {
                await_write();
                continue;
            }
            const auto now = Clock::now();
            partial.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            while ((end = partial.find('\n')) != std::string::npos) {
                if (partial.compare(0, 6, "frame ") == 0) {
                    std::lock_guard lock(mutex_);
                    frames_.push_back(now);
                }
                partial.erase(0, end + 1);
            }
        }
    }

    // Until the log is written, or a moment has passed (to see stop_).
    void await_write()
    {
        if (notify_ < 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            return;
        }
        pollfd watched{notify_, POLLIN, 0};
        if (poll(&watched, 1, 20) > 0) {
            char events[4096];
            while (read(notify_, events, sizeof events) > 0) {
            }
        }
    }

    std::ifstream file_;
    int notify_;
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> frames_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double ms_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "uso: drag_at_rate --from X Y [--by DX DY] [--rate EVENTOS_POR_S] "
                     "[--seconds S] [--button 1|3] [--log FICHERO]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no se puede abrir la pantalla X (DISPLAY)\n");
        return 1;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "el servidor X no tiene la extensión XTEST\n");
        return 1;
    }
    std::unique_ptr<LogWatch> watch;
    if (!options.log.empty()) {
        if (!std::ifstream(options.log)) {
            std::fprintf(stderr, "no se puede leer el registro de cuadros %s\n",
                         options.log.c_str());
            return 1;
        }
        watch = std::make_unique<LogWatch>(options.log);
    }

    XTestFakeMotionEvent(display, -1, options.from_x, options.from_y, CurrentTime);
    XTestFakeButtonEvent(display, options.button, True, CurrentTime);
    XFlush(display);

    const int moves = std::max(1, static_cast<int>(std::lround(options.rate * options.seconds)));
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / options.rate));
    const auto start = Clock::now();
    int last_x = options.from_x, last_y = options.from_y;
    for (int move = 1; move <= moves; ++move) {
        std::this_thread::sleep_until(start + move * interval);
        const double along = static_cast<double>(move) / moves;
        int x = options.from_x + static_cast<int>(std::lround(options.by_x * along));
        int y = options.from_y + static_cast<int>(std::lround(options.by_y * along));
        if (x == last_x && y == last_y) {
            // Across the path, back and forth.
            if (std::abs(options.by_x) >= std::abs(options.by_y))
                y += (move % 2 == 0) ? 0 : 1;
            else
                x += (move % 2 == 0) ? 0 : 1;
            if (x == last_x && y == last_y) (options.by_x != 0 ? y : x) += 1;
        }
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        last_x = x;
        last_y = y;
    }
    const auto end = Clock::now();
    XTestFakeButtonEvent(display, options.button, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);

    int pictures = 0;
    double longest_gap = 0.0, first_picture = -1.0;
    if (watch) {
        const std::vector<Clock::time_point> frames = watch->frames();
        auto previous = start;
        for (const auto frame : frames) {
            if (frame > end) break;
            ++pictures;
            if (first_picture < 0) first_picture = ms_between(start, frame);
            longest_gap = std::max(longest_gap, ms_between(previous, frame));
            previous = frame;
        }
        longest_gap = std::max(longest_gap, ms_between(previous, end));
    }
    std::printf("moves %d pictures %d longest_gap_ms %.0f first_picture_ms %.0f\n", moves, pictures,
                longest_gap, first_picture);
    return 0;
}
