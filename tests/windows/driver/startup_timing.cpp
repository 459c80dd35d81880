/*
 * Measures how long the launcher takes to start, over several runs. Each run starts the clock
 * before the process is created and stops it once the menu strip and the "Form3" splash are both
 * visible, waiting at most 30 s. It then chooses the bar item that Alt+S reaches and waits up to 5
 * s for the process to end before the next run. The times are sorted and the middle one is
 * printed.
 */
#include "startup_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "desktop.h"
#include "launcher_process.h"
#include "user_input.h"

namespace rivaroz::wine_test {

using namespace std::chrono_literals;

int measure_startup(const std::wstring& launcher_path, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        LauncherProcess launcher(launcher_path);
        const bool shown = wait_until(
            [&] {
                HWND main = launcher.main_window();
                HWND splash = launcher.window(L"Form3");
                return main && splash && IsWindowVisible(main) && IsWindowVisible(splash);
            },
            30s);
        // Milliseconds as a double, so a fraction of a millisecond is kept until it is printed.
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!shown) {
            std::printf("run %d: the windows did not appear\n", run + 1);
            // One run that fails ends the whole measurement with status 1, and no median is
            // printed.
            return 1;
        }
        times.push_back(took.count());
        std::printf("run %d: %.0f ms\n", run + 1, took.count());
        // Flushing shows each run's line as soon as it is measured, not at the end.
        std::fflush(stdout);
        open_menu(launcher.main_window(), L's');
        launcher.wait_for_exit(5s);
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle values: for 4 sorted times, index
    // 2 is the third.
    std::printf("startup_median_ms=%.0f\n", times[times.size() / 2]);
    return 0;
}

}  // namespace rivaroz::wine_test
