#include "paced_drag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mouse_input.h"

namespace rivaroz::wine_test {
namespace {

using Clock = FrameLog::Clock;

double ms_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Reads the log until `deadline`, a millisecond's sleep at a time; returns
// the new frames seen. Never spins: at 500 or 1000 moves a second a driver
// spinning through the last milliseconds before each move would hold a core
// the program needs, as no hand on a mouse does. A move sent late is caught
// up at once, so the rate holds on average.
int watch_until(Clock::time_point deadline, FrameLog& log)
{
    int found = 0;
    for (;;) {
        found += log.poll();
        if (Clock::now() >= deadline) return found;
        Sleep(1);
    }
}

}  // namespace

PacedDrag drag_at_rate(POINT from, POINT by, double rate, std::chrono::milliseconds length,
                       FrameLog& log)
{
    PacedDrag drag;
    drag.moves = std::max(
        1, static_cast<int>(std::lround(rate * static_cast<double>(length.count()) / 1000.0)));
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    log.poll();
    const std::size_t before = log.frames().size();

    send_mouse(from, {MOUSEEVENTF_LEFTDOWN});
    const auto start = Clock::now();
    POINT last = from;
    int moves_since_picture = 0;
    for (int move = 1; move <= drag.moves; ++move) {
        if (watch_until(start + move * interval, log) > 0) moves_since_picture = 0;
        const double along = static_cast<double>(move) / drag.moves;
        POINT next{from.x + static_cast<LONG>(std::lround(by.x * along)),
                   from.y + static_cast<LONG>(std::lround(by.y * along))};
        if (next.x == last.x && next.y == last.y) {
            // Across the path, back and forth.
            LONG& across = std::abs(by.x) >= std::abs(by.y) ? next.y : next.x;
            across += move % 2;
            if (next.x == last.x && next.y == last.y) across += 1;
        }
        send_mouse(next, {});
        last = next;
        drag.most_moves_without_picture =
            std::max(drag.most_moves_without_picture, ++moves_since_picture);
    }
    // The last move has its interval to bring a picture, as the others had.
    watch_until(start + (drag.moves + 1) * interval, log);
    const auto end = Clock::now();
    send_mouse(last, {MOUSEEVENTF_LEFTUP});

    auto previous = start;
    for (std::size_t i = before; i < log.frames().size(); ++i) {
        const auto frame = log.frames()[i];
        if (frame > end) break;
        ++drag.pictures;
        if (drag.first_picture_ms < 0) drag.first_picture_ms = ms_between(start, frame);
        drag.longest_gap_ms = std::max(drag.longest_gap_ms, ms_between(previous, frame));
        previous = frame;
    }
    drag.longest_gap_ms = std::max(drag.longest_gap_ms, ms_between(previous, end));
    return drag;
}

}  // namespace rivaroz::wine_test
