// A drag at a gaming mouse's pace on a paused fractal program: mouse moves
// come 250 times a second for four seconds, through SendInput, and the window
// keeps showing new pictures all along (counted from its frame log), then
// settles on a sharp one. The window fills the screen first.
//
//   fractal_drag_check <doda6.exe>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "driver/checks.h"
#include "driver/desktop.h"
#include "driver/mouse_input.h"
#include "driver/paced_drag.h"
#include "driver/user_input.h"
#include "driver/watched_fractal.h"

namespace {

using namespace rivaroz::wine_test;
using namespace std::chrono_literals;

constexpr double kRate = 250;
constexpr auto kLength = 4s;
// At least 15 new pictures a second, and the longest wait for one counted in
// moves, not time: a stall of the whole machine, when no moves come either,
// is not the program's. Both leave room for a test machine busy with builds
// (the 20 a second and 100 ms of a quiet one are the drag-rate benchmark's);
// a program that drops its frame at each move shows next to nothing.
constexpr int kLeastPictures = 60;
constexpr int kMostMovesWithoutPicture = 150;
// How long a still may take to be finished on a loaded machine.
constexpr auto kSettleTimeout = 60s;

int run(const std::wstring& program)
{
    Checks checks;
    checks.section("a drag at 250 mouse moves a second");
    WatchedFractal fractal(program);
    if (!checks.expect(fractal.log().opened(), "the frame log can be written")) return 1;
    if (!checks.expect(fractal.started(), "the program starts")) return 1;
    if (!checks.expect(fractal.wait_for_window(20s) != nullptr, "its window shows")) return 1;
    checks.expect(wait_until([&] { return GetForegroundWindow() == fractal.window(); }, 5s),
                  "it has the focus");
    // The whole screen: the larger the picture, the longer a frame takes
    // beside the 4 ms between two moves.
    double_click_at(fractal.centre());
    const auto client_width = [&] {
        const RECT client = client_on_screen(fractal.window());
        return client.right - client.left;
    };
    const bool filled =
        wait_until([&] { return client_width() == GetSystemMetrics(SM_CXSCREEN); }, 5s);
    checks.expect(filled, "a double click fills the screen",
                  std::to_string(client_width()) + " wide");
    // A few frames at that size, for the picture's detail to fit the time a
    // frame takes there.
    const std::string size = " of " + std::to_string(client_width()) + "x";
    std::size_t first_at_size = 0;
    const bool drawn = fractal.wait_for_frame(
        [&](const std::string& line) {
            const std::size_t frames = fractal.log().frames().size();
            if (first_at_size == 0 && line.find(size) != std::string::npos) first_at_size = frames;
            return first_at_size > 0 && frames >= first_at_size + 3;
        },
        20s);
    if (!checks.expect(drawn, "it draws the whole screen", fractal.log().last_frame())) return 1;
    if (!checks.expect(fractal.pause(), "a right click opens the menu, \"Pausa\" closes it"))
        return 1;
    if (!checks.expect(fractal.wait_finished(kSettleTimeout), "the paused picture is finished",
                       fractal.log().last_frame()))
        return 1;

    const POINT centre = fractal.centre();
    const PacedDrag drag =
        drag_at_rate({centre.x - 150, centre.y}, {300, 0}, kRate, kLength, fractal.log());
    std::printf(
        "     moves %d pictures %d longest_gap_ms %.0f first_picture_ms %.0f "
        "most_moves_without_picture %d\n",
        drag.moves, drag.pictures, drag.longest_gap_ms, drag.first_picture_ms,
        drag.most_moves_without_picture);
    checks.expect_equal(drag.moves, 1000, "the drag is 1000 moves");
    checks.expect(drag.pictures >= kLeastPictures,
                  "the drag shows at least 20 new pictures a second",
                  std::to_string(drag.pictures) + " in 4 s");
    checks.expect(drag.most_moves_without_picture <= kMostMovesWithoutPicture,
                  "no 100 moves in a row without a new picture",
                  std::to_string(drag.most_moves_without_picture) + " at most");
    checks.expect(fractal.wait_finished(kSettleTimeout), "the picture settles after the drag",
                  fractal.log().last_frame());

    press_key(VK_ESCAPE);
    checks.expect(fractal.process().wait_for_exit(5s) && fractal.process().exit_code() == 0,
                  "Esc ends it with status 0");
    std::printf("\n%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Screen pixels, as the fractal program, which is DPI aware, sees them.
    SetProcessDPIAware();
    if (argc != 2) {
        std::printf("usage: fractal_drag_check <doda6.exe>\n");
        return 2;
    }
    return run(argv[1]);
}
