// Drags on a fractal program at set rates of mouse events through SendInput
// and prints, for each rate, the new pictures a second its frame log showed
// during the drag and the longest time without one. Each drag is 300 px over
// 2 s across the middle of the window, its client area set to a size, the
// picture animating or paused. For windows_drag_rate.sh.
//
//   drag_rate_wine <program.exe> <width>x<height> animating|paused <rate>...
// Prints one line a rate: "<rate> <pictures a second> <longest gap ms>".
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "driver/desktop.h"
#include "driver/paced_drag.h"
#include "driver/user_input.h"
#include "driver/watched_fractal.h"

namespace {

using namespace rivaroz::wine_test;
using namespace std::chrono_literals;

// As the Linux bench's drags: pictures a second are half the pictures.
constexpr auto kLength = 2s;
constexpr auto kSettleTimeout = 60s;

int run(const std::wstring& program, int width, int height, bool paused,
        const std::vector<double>& rates)
{
    // A short let-go: the animation takes the camera back soon after a drag.
    WatchedFractal fractal(program, L"300");
    if (!fractal.log().opened() || !fractal.started() || fractal.wait_for_window(30s) == nullptr) {
        std::fprintf(stderr, "no window for %ls\n", program.c_str());
        return 1;
    }
    fractal.resize_client(width, height);
    const std::string size = " of " + std::to_string(width) + "x" + std::to_string(height) + " ";
    if (!fractal.wait_for_frame(
            [&](const std::string& line) { return line.find(size) != std::string::npos; }, 30s))
        std::fprintf(stderr, "%ls never drew%s\n", program.c_str(), size.c_str());
    if (paused && !fractal.pause()) std::fprintf(stderr, "no menu to pause %ls\n", program.c_str());

    for (double rate : rates) {
        if (paused) {
            if (!fractal.wait_finished(kSettleTimeout))
                std::fprintf(stderr, "%ls never settles\n", program.c_str());
        } else {
            // The animation has the camera (again): a few moving frames in a row.
            const std::size_t from = fractal.log().frames().size();
            if (!fractal.wait_for_frame(
                    [&](const std::string&) {
                        return fractal.log().frames().size() >= from + 3 &&
                               fractal.log().last_frame_ends_with(" moving");
                    },
                    30s))
                std::fprintf(stderr, "%ls does not animate\n", program.c_str());
        }
        const POINT centre = fractal.centre();
        const PacedDrag drag =
            drag_at_rate({centre.x - 150, centre.y}, {300, 0}, rate, kLength, fractal.log());
        std::printf("%.0f %d %.0f\n", rate, drag.pictures / 2, drag.longest_gap_ms);
        std::fflush(stdout);
    }
    press_key(VK_ESCAPE);
    fractal.process().wait_for_exit(5s);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    SetProcessDPIAware();
    int width = 0, height = 0;
    const bool paused = argc > 3 && std::wcscmp(argv[3], L"paused") == 0;
    if (argc < 5 || std::swscanf(argv[2], L"%dx%d", &width, &height) != 2 ||
        (!paused && std::wcscmp(argv[3], L"animating") != 0)) {
        std::fprintf(stderr,
                     "uso: drag_rate_wine <programa.exe> <ancho>x<alto> animating|paused "
                     "<eventos por segundo>...\n");
        return 2;
    }
    std::vector<double> rates;
    for (int i = 4; i < argc; ++i) rates.push_back(std::wcstod(argv[i], nullptr));
    return run(argv[1], width, height, paused, rates);
}
